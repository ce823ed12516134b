// OS_Unix: core set-up, clock, standard streams, entropy, environment, libraries, memory and charsets.
#include "drivers/unix/os_unix.h"

#include "core/debugger/engine_debugger.h"
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/io/logger.h"
#include "core/debugger/script_debugger.h"
#include "core/templates/local_vector.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_format.h"
#include "drivers/unix/dir_access_unix.h"
#include "drivers/unix/file_access_unix.h"
#include "drivers/unix/file_access_unix_pipe.h"
#include "drivers/unix/ip_unix.h"
#include "drivers/unix/net_socket_unix.h"
#include "drivers/unix/unix_terminal_logger.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <iconv.h>
#include <langinfo.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Microseconds of CLOCK_MONOTONIC when the clock was set up.
uint64_t unix_clock_start = 0;
bool unix_clock_ok = false;

uint64_t monotonic_usec() {
	timespec now = {};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

// Bytes from the system: UTF-8 when they are valid, else one character per byte.
String decode_system_text(const char *p_bytes) {
	String text;
	if (text.append_utf8(p_bytes) == OK) {
		return text;
	}
	String latin1;
	for (const unsigned char *c = reinterpret_cast<const unsigned char *>(p_bytes); *c; c++) {
		latin1 += static_cast<char32_t>(*c);
	}
	return latin1;
}

OS::StdHandleType std_handle_type(FILE *p_stream) {
	const int fd = p_stream ? fileno(p_stream) : -1;
	if (fd < 0) {
		return OS::STD_HANDLE_INVALID;
	}
	if (isatty(fd)) {
		return OS::STD_HANDLE_CONSOLE;
	}
	struct stat st = {};
	if (fstat(fd, &st) != 0) {
		return OS::STD_HANDLE_UNKNOWN;
	}
	if (S_ISFIFO(st.st_mode)) {
		return OS::STD_HANDLE_PIPE;
	}
	if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) {
		return OS::STD_HANDLE_FILE;
	}
	return OS::STD_HANDLE_UNKNOWN;
}

bool environment_name_is_valid(const String &p_var) {
	return !p_var.is_empty() && p_var.find_char('=') == -1;
}

// Converts with iconv, growing the output whenever the converter runs out of room; false after a report.
bool iconv_convert(const char *p_from, const char *p_to, const uint8_t *p_input, size_t p_input_size,
		LocalVector<uint8_t> &r_output) {
	iconv_t descriptor = iconv_open(p_to, p_from);
	ERR_FAIL_COND_V_MSG(descriptor == reinterpret_cast<iconv_t>(-1), false, "Conversion failed: Unknown encoding");

	r_output.resize(static_cast<uint32_t>(p_input_size > 0 ? p_input_size : 1));
	char *input = const_cast<char *>(reinterpret_cast<const char *>(p_input));
	size_t input_left = p_input_size;
	size_t produced = 0;
	while (input_left > 0) {
		char *output = reinterpret_cast<char *>(r_output.ptr()) + produced;
		size_t output_left = r_output.size() - produced;
		const size_t result = iconv(descriptor, &input, &input_left, &output, &output_left);
		produced = r_output.size() - output_left;
		if (result != static_cast<size_t>(-1)) {
			continue;
		}
		if (errno != E2BIG) {
			const int error = errno;
			iconv_close(descriptor);
			ERR_FAIL_V_MSG(false, vformat("Conversion failed: %d - %s", error, strerror(error)));
		}
		// Grow by the output rate seen so far; double when nothing was consumed yet.
		const size_t consumed = p_input_size - input_left;
		size_t growth = consumed > 0 ? input_left * (produced / consumed) : 0;
		if (growth == 0) {
			growth = r_output.size();
		}
		ERR_FAIL_COND_V(uint64_t(r_output.size()) + growth > UINT32_MAX, false);
		r_output.resize(static_cast<uint32_t>(r_output.size() + growth));
	}
	r_output.resize(static_cast<uint32_t>(produced));
	iconv_close(descriptor);
	return true;
}

String locale_charset() {
	return String(nl_langinfo(CODESET));
}

struct sigaction previous_debug_interrupt_action = {};

void debug_interrupt_handler(int p_signal) {
	ScriptDebugger *debugger = EngineDebugger::get_script_debugger();
	if (debugger == nullptr) {
		return;
	}
	debugger->set_depth(-1);
	debugger->set_lines_left(1);
	const sighandler_t previous = previous_debug_interrupt_action.sa_handler;
	if (previous != SIG_DFL && previous != SIG_IGN && previous != nullptr) {
		previous(p_signal);
	}
}

// Reads one "Name:   value kB" line of /proc/meminfo, in bytes; -1 when missing.
int64_t meminfo_bytes(const char *p_text, const char *p_name) {
	const char *line = std::strstr(p_text, p_name);
	if (line == nullptr) {
		return -1;
	}
	long long kibibytes = -1;
	if (sscanf(line + std::strlen(p_name), " %lld", &kibibytes) != 1) {
		return -1;
	}
	return static_cast<int64_t>(kibibytes) * 1024;
}

} // namespace

OS_Unix::OS_Unix() {
	Vector<Logger *> loggers;
	loggers.push_back(memnew<UnixTerminalLogger>());
	set_logger(memnew<CompositeLogger>(loggers));
}

OS_Unix::~OS_Unix() {
	finalize_core();
}

void OS_Unix::initialize_core() {
	FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_RESOURCES);
	FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_USERDATA);
	FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM);
	FileAccess::make_default<FileAccessUnixPipe>(FileAccess::ACCESS_PIPE);
	DirAccess::make_default<DirAccessUnix>(DirAccess::ACCESS_RESOURCES);
	DirAccess::make_default<DirAccessUnix>(DirAccess::ACCESS_USERDATA);
	DirAccess::make_default<DirAccessUnix>(DirAccess::ACCESS_FILESYSTEM);
	NetSocketUnix::make_default();
	IPUnix::make_default();

	{
		MutexLock lock(process_table_lock);
		if (process_table == nullptr) {
			process_table = memnew<HashMap<int32_t, ProcessRecord>>();
		}
	}
	_setup_clock();
}

void OS_Unix::finalize_core() {
	MutexLock lock(process_table_lock);
	if (process_table) {
		memdelete(process_table);
		process_table = nullptr;
	}
}

void OS_Unix::_setup_clock() {
	timespec probe = {};
	const int ret = clock_gettime(CLOCK_MONOTONIC, &probe);
	ERR_FAIL_COND_MSG(ret != 0, "OS CLOCK IS NOT WORKING!");
	unix_clock_start = monotonic_usec();
	unix_clock_ok = true;
}

uint64_t OS_Unix::get_ticks_usec() const {
	return unix_clock_ok ? monotonic_usec() - unix_clock_start : 0;
}

double OS_Unix::get_unix_time() const {
	timeval now = {};
	gettimeofday(&now, nullptr);
	return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) / 1000000.0;
}

OS::DateTime OS_Unix::get_datetime(bool p_utc) const {
	const time_t now = time(nullptr);
	struct tm broken_down = {};
	if (p_utc) {
		gmtime_r(&now, &broken_down);
	} else {
		// localtime_r reads TZ only once unless asked again.
		tzset();
		localtime_r(&now, &broken_down);
	}
	DateTime result;
	result.year = static_cast<int64_t>(broken_down.tm_year) + 1900;
	result.month = static_cast<Month>(broken_down.tm_mon + 1);
	result.day = static_cast<uint8_t>(broken_down.tm_mday);
	result.weekday = static_cast<Weekday>(broken_down.tm_wday);
	result.hour = static_cast<uint8_t>(broken_down.tm_hour);
	result.minute = static_cast<uint8_t>(broken_down.tm_min);
	result.second = static_cast<uint8_t>(broken_down.tm_sec);
	result.dst = broken_down.tm_isdst != 0;
	return result;
}

OS::TimeZoneInfo OS_Unix::get_time_zone_info() const {
	tzset();
	const time_t now = time(nullptr);
	struct tm local = {};
	localtime_r(&now, &local);
	char name[16] = {};
	strftime(name, sizeof(name), "%Z", &local);
	name[15] = 0;
	char bias_text[16] = {};
	strftime(bias_text, sizeof(bias_text), "%z", &local);
	int bias = 0;
	sscanf(bias_text, "%d", &bias);
	const int sign = bias < 0 ? -1 : 1;
	const int magnitude = bias < 0 ? -bias : bias;

	TimeZoneInfo info;
	info.name = String(name);
	info.bias = sign * ((magnitude / 100) * 60 + magnitude % 100);
	return info;
}

void OS_Unix::delay_usec(uint32_t p_usec) const {
	timespec requested = { static_cast<time_t>(p_usec / 1000000), static_cast<long>((p_usec % 1000000) * 1000) };
	timespec remaining = {};
	while (nanosleep(&requested, &remaining) == -1 && errno == EINTR) {
		requested = remaining;
	}
}

String OS_Unix::read_string_from_stdin(int64_t p_buffer_size) {
	if (p_buffer_size <= 0) {
		return String();
	}
	LocalVector<char> buffer;
	const int64_t size = p_buffer_size < INT32_MAX ? p_buffer_size : INT32_MAX;
	buffer.resize(static_cast<uint32_t>(size));
	if (fgets(buffer.ptr(), static_cast<int>(size), stdin) == nullptr) {
		return String();
	}
	String line = String::utf8(buffer.ptr()).replace("\r\n", "\n");
	while (line.ends_with("\n")) {
		line = line.substr(0, line.length() - 1);
	}
	return line;
}

PackedByteArray OS_Unix::read_buffer_from_stdin(int64_t p_buffer_size) {
	PackedByteArray data;
	if (p_buffer_size <= 0 || data.resize(p_buffer_size) != OK) {
		return PackedByteArray();
	}
	const size_t count = fread(data.ptrw(), 1, static_cast<size_t>(p_buffer_size), stdin);
	if (count == 0) {
		return PackedByteArray();
	}
	data.resize(static_cast<int64_t>(count));
	return data;
}

OS::StdHandleType OS_Unix::get_stdin_type() const {
	return std_handle_type(stdin);
}

OS::StdHandleType OS_Unix::get_stdout_type() const {
	return std_handle_type(stdout);
}

OS::StdHandleType OS_Unix::get_stderr_type() const {
	return std_handle_type(stderr);
}

Error OS_Unix::get_entropy(uint8_t *r_buffer, int p_bytes) {
	// getentropy serves at most 256 bytes per call.
	int ofs = 0;
	while (ofs < p_bytes) {
		const int chunk = p_bytes - ofs < 256 ? p_bytes - ofs : 256;
		ERR_FAIL_COND_V(getentropy(r_buffer + ofs, chunk), FAILED);
		ofs += chunk;
	}
	return OK;
}

String OS_Unix::get_cwd() const {
	char real_current_dir_name[2048];
	ERR_FAIL_NULL_V(getcwd(real_current_dir_name, 2048), ".");
	return decode_system_text(real_current_dir_name);
}

Error OS_Unix::set_cwd(const String &p_cwd) {
	return chdir(p_cwd.utf8().get_data()) == 0 ? OK : ERR_CANT_OPEN;
}

String OS_Unix::get_executable_path() const {
	char buffer[4096] = {};
	const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
	if (length <= 0) {
		return OS::get_executable_path();
	}
	if (length >= static_cast<ssize_t>(sizeof(buffer) - 1)) {
		WARN_PRINT("MAXPATHLEN is too small");
	}
	String path;
	path.append_utf8(buffer, static_cast<int>(length));
	return path;
}

String OS_Unix::expand_user_path(const String &p_path) const {
	if (!p_path.begins_with("~/") && p_path != "~") {
		return p_path;
	}
	const String home = get_environment("HOME");
	if (home.is_empty()) {
		return p_path;
	}
	return home + p_path.substr(1);
}

String OS_Unix::get_locale() const {
	if (!has_environment("LANG")) {
		return "en";
	}
	const String locale = get_environment("LANG");
	const int dot = locale.find_char('.');
	return dot == -1 ? locale : locale.substr(0, dot);
}

String OS_Unix::xdg_base_dir(const char *p_variable, const char *p_home_fallback) const {
	const String configured = get_environment(p_variable);
	// A relative value is ignored, as XDG directories must be absolute.
	if (!configured.is_empty() && configured.is_absolute_path()) {
		return configured;
	}
	const String home = get_environment("HOME");
	return home.is_empty() ? String(".") : home.path_join(p_home_fallback);
}

String OS_Unix::get_temp_dir() const {
	const String configured = get_environment("TMPDIR");
	return configured.is_empty() ? String("/tmp") : configured;
}

String OS_Unix::get_user_data_dir(const String &p_user_dir) const {
	return get_data_dir().path_join(p_user_dir);
}

bool OS_Unix::has_environment(const String &p_var) const {
	return getenv(p_var.utf8().get_data()) != nullptr;
}

String OS_Unix::get_environment(const String &p_var) const {
	const char *value = getenv(p_var.utf8().get_data());
	return value ? decode_system_text(value) : String();
}

void OS_Unix::set_environment(const String &p_var, const String &p_value) const {
	ERR_FAIL_COND_MSG(!environment_name_is_valid(p_var),
			vformat("Invalid environment variable name '%s', cannot be empty or include '='.", p_var));
	const int err = setenv(p_var.utf8().get_data(), p_value.utf8().get_data(), 1);
	ERR_FAIL_COND_MSG(err != 0,
			vformat("Failed setting environment variable '%s', the system is out of memory.", p_var));
}

void OS_Unix::unset_environment(const String &p_var) const {
	ERR_FAIL_COND_MSG(!environment_name_is_valid(p_var),
			vformat("Invalid environment variable name '%s', cannot be empty or include '='.", p_var));
	unsetenv(p_var.utf8().get_data());
}

Error OS_Unix::open_dynamic_library(const String &p_path, void *&r_library_handle, LibraryLoadOptions *p_options) {
	String candidate = p_path;
	if (FileAccess::exists(candidate) && candidate.is_relative_path()) {
		// A bare name would send the loader through its own search directories.
		candidate = String("./") + candidate;
	}
	const String executable_dir = get_executable_path().get_base_dir();
	if (!FileAccess::exists(candidate)) {
		candidate = executable_dir.path_join(p_path.get_file());
	}
	if (!FileAccess::exists(candidate)) {
		candidate = executable_dir.path_join("../lib").path_join(p_path.get_file());
	}
	ERR_FAIL_COND_V_MSG(!FileAccess::exists(candidate), ERR_FILE_NOT_FOUND,
			vformat("Can't open dynamic library, file not found: '%s'.", p_path));

	r_library_handle = dlopen(candidate.utf8().get_data(), RTLD_NOW);
	ERR_FAIL_NULL_V_MSG(r_library_handle, ERR_CANT_OPEN,
			vformat("Can't open dynamic library: %s. Error: %s.", p_path, String::utf8(dlerror())));
	if (p_options && p_options->r_resolved_path) {
		*p_options->r_resolved_path = candidate;
	}
	return OK;
}

Error OS_Unix::close_dynamic_library(void *p_library_handle) {
	return dlclose(p_library_handle) == 0 ? OK : FAILED;
}

Error OS_Unix::get_dynamic_library_symbol_handle(void *p_library_handle, const String &p_name, void *&r_symbol_handle,
		bool p_optional) {
	dlerror();
	r_symbol_handle = dlsym(p_library_handle, p_name.utf8().get_data());
	const char *error = dlerror();
	if (error == nullptr) {
		return OK;
	}
	if (!p_optional) {
		ERR_FAIL_V_MSG(ERR_CANT_RESOLVE,
				"Can't resolve symbol " + p_name + ". Error: " + String::utf8(error) + ".");
	}
	return ERR_CANT_RESOLVE;
}

Dictionary OS_Unix::get_memory_info() const {
	// Every key starts at -1 and keeps it when its figure cannot be read.
	Dictionary meminfo = OS::get_memory_info();

	FILE *proc = fopen("/proc/meminfo", "r");
	if (proc == nullptr) {
		ERR_PRINT("Could not read /proc/meminfo.");
	} else {
		char text[8192] = {};
		const size_t count = fread(text, 1, sizeof(text) - 1, proc);
		fclose(proc);
		text[count] = 0;
		const int64_t physical = meminfo_bytes(text, "MemTotal:");
		const int64_t free = meminfo_bytes(text, "MemAvailable:");
		const int64_t swap_free = meminfo_bytes(text, "SwapFree:");
		if (physical > 0) {
			meminfo["physical"] = physical;
		}
		if (free >= 0) {
			meminfo["free"] = free;
			const int64_t available = free + (swap_free > 0 ? swap_free : 0);
			if (available != 0) {
				meminfo["available"] = available;
			}
		}
	}

	rlimit stack_limit = {};
	if (getrlimit(RLIMIT_STACK, &stack_limit) == 0 && stack_limit.rlim_cur != 0) {
		meminfo["stack"] = stack_limit.rlim_cur == RLIM_INFINITY ? int64_t(-1) : int64_t(stack_limit.rlim_cur);
	}
	return meminfo;
}

String OS_Unix::multibyte_to_string(const String &p_encoding, const PackedByteArray &p_array) const {
	const String encoding = p_encoding.is_empty() ? locale_charset() : p_encoding;
	LocalVector<uint8_t> output;
	if (!iconv_convert(encoding.utf8().get_data(), "UTF-8", p_array.ptr(), static_cast<size_t>(p_array.size()),
				output)) {
		return String();
	}
	String text;
	text.append_utf8(reinterpret_cast<const char *>(output.ptr()), static_cast<int>(output.size()));
	return text;
}

PackedByteArray OS_Unix::string_to_multibyte(const String &p_encoding, const String &p_string) const {
	const String encoding = p_encoding.is_empty() ? locale_charset() : p_encoding;
	// The terminating zero goes through too, so the result ends with the encoding's terminator.
	const CharString text = p_string.utf8();
	LocalVector<uint8_t> output;
	if (!iconv_convert("UTF-8", encoding.utf8().get_data(), reinterpret_cast<const uint8_t *>(text.get_data()),
				static_cast<size_t>(text.size()), output)) {
		return PackedByteArray();
	}
	PackedByteArray bytes;
	bytes.resize(output.size());
	if (output.size() > 0) {
		std::memcpy(bytes.ptrw(), output.ptr(), output.size());
	}
	return bytes;
}

void OS_Unix::install_debug_interrupt() {
	if (!EngineDebugger::is_active() || EngineDebugger::get_script_debugger() == nullptr) {
		return;
	}
	struct sigaction action = {};
	sigemptyset(&action.sa_mask);
	action.sa_flags = 0;
	action.sa_handler = debug_interrupt_handler;
	sigaction(SIGINT, &action, &previous_debug_interrupt_action);
}
