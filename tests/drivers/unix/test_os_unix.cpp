// OS_Unix on OS_Linux: clock, time zones, standard streams, environment, libraries, memory and charsets.
#include "drivers/unix/os_unix.h"

#include "core/io/file_access.h"
#include "core/variant/dictionary.h"
#include "tests/test_support/linux_os.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

using OSUnixTest = LinuxOSFixture;

TEST_F(OSUnixTest, TheLinuxClassNamesItselfAndItsDirectories) {
	EXPECT_EQ(text_of(os->get_name()), "Linux");
	{
		ScopedEnvironment data("XDG_DATA_HOME", "/xdg/data");
		ScopedEnvironment config("XDG_CONFIG_HOME", "/xdg/config");
		ScopedEnvironment cache("XDG_CACHE_HOME", nullptr);
		ScopedEnvironment home("HOME", "/home/me");
		ScopedEnvironment temp("TMPDIR", "/var/tmp/x");
		EXPECT_EQ(text_of(os->get_data_dir()), "/xdg/data");
		EXPECT_EQ(text_of(os->get_config_dir()), "/xdg/config");
		EXPECT_EQ(text_of(os->get_cache_dir()), "/home/me/.cache");
		EXPECT_EQ(text_of(os->get_temp_dir()), "/var/tmp/x");
		EXPECT_EQ(text_of(os->get_user_data_dir("game")), "/xdg/data/game");
	}
	ScopedEnvironment temp("TMPDIR", nullptr);
	EXPECT_EQ(text_of(os->get_temp_dir()), "/tmp");
}

TEST_F(OSUnixTest, TheClockStartsNearZeroAndNeverGoesBack) {
	const uint64_t first = os->get_ticks_usec();
	EXPECT_LT(first, 5000000u);
	uint64_t previous = first;
	for (int i = 0; i < 1000; i++) {
		const uint64_t now = os->get_ticks_usec();
		ASSERT_GE(now, previous);
		previous = now;
	}
	os->delay_usec(2000);
	EXPECT_GE(os->get_ticks_usec() - first, 2000u);
	EXPECT_GT(os->get_unix_time(), 1.7e9);
}

TEST_F(OSUnixTest, TimeZoneBiasFollowsTz) {
	struct Case {
		const char *tz;
		int bias;
		const char *name;
	};
	const Case cases[] = {
		{ "IST-5:30", 330, "IST" },
		{ "NST+3:30", -210, "NST" },
		{ "UTC0", 0, "UTC" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.tz);
		ScopedEnvironment tz("TZ", c.tz);
		const OS::TimeZoneInfo info = os->get_time_zone_info();
		EXPECT_EQ(info.bias, c.bias);
		EXPECT_EQ(text_of(info.name), c.name);
	}
	ScopedEnvironment tz("TZ", "UTC0");
	const OS::DateTime local = os->get_datetime(false);
	const OS::DateTime utc = os->get_datetime(true);
	EXPECT_EQ(local.hour, utc.hour);
	EXPECT_GE(utc.year, 2024);
	EXPECT_GE(utc.month, 1);
	EXPECT_LE(utc.month, 12);
}

TEST_F(OSUnixTest, StandardStreamKinds) {
	EXPECT_EQ(os->get_stdout_type(), os->get_stdout_type());

	int pipe_fds[2];
	ASSERT_EQ(pipe(pipe_fds), 0);
	{
		StreamSwap swap(STDOUT_FILENO, pipe_fds[1]);
		EXPECT_EQ(os->get_stdout_type(), OS::STD_HANDLE_PIPE);
	}
	close(pipe_fds[0]);
	close(pipe_fds[1]);

	TempDir dir;
	const int file = open(dir.path("out.txt").c_str(), O_CREAT | O_WRONLY, 0600);
	ASSERT_GE(file, 0);
	{
		StreamSwap swap(STDOUT_FILENO, file);
		EXPECT_EQ(os->get_stdout_type(), OS::STD_HANDLE_FILE);
	}
	close(file);

	int master = -1;
	int slave = -1;
	ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
	{
		StreamSwap swap(STDERR_FILENO, slave);
		EXPECT_EQ(os->get_stderr_type(), OS::STD_HANDLE_CONSOLE);
	}
	close(slave);
	close(master);

	const int null_device = open("/dev/null", O_RDONLY);
	{
		StreamSwap swap(STDIN_FILENO, null_device);
		EXPECT_EQ(os->get_stdin_type(), OS::STD_HANDLE_UNKNOWN);
	}
	close(null_device);
}

TEST_F(OSUnixTest, StandardInputLinesAndBuffers) {
	int pipe_fds[2];
	ASSERT_EQ(pipe(pipe_fds), 0);
	const std::string input = "abc\r\nxyz";
	ASSERT_EQ(write(pipe_fds[1], input.data(), input.size()), ssize_t(input.size()));
	close(pipe_fds[1]);
	{
		StreamSwap swap(STDIN_FILENO, pipe_fds[0]);
		clearerr(stdin);
		EXPECT_EQ(text_of(os->read_string_from_stdin(0)), "");
		EXPECT_EQ(text_of(os->read_string_from_stdin(-5)), "");
		EXPECT_EQ(os->read_buffer_from_stdin(0).size(), 0);
		EXPECT_EQ(text_of(os->read_string_from_stdin(1024)), "abc");
		const PackedByteArray rest = os->read_buffer_from_stdin(100);
		EXPECT_EQ(std::string(reinterpret_cast<const char *>(rest.ptr()), size_t(rest.size())), "xyz");
		EXPECT_EQ(text_of(os->read_string_from_stdin(1024)), "");
		EXPECT_EQ(os->read_buffer_from_stdin(100).size(), 0);
		clearerr(stdin);
	}
	close(pipe_fds[0]);
}

TEST_F(OSUnixTest, EnvironmentVariables) {
	ScopedEnvironment guard("ZEMLO_H16_VAR", nullptr);
	EXPECT_FALSE(os->has_environment("ZEMLO_H16_VAR"));
	EXPECT_EQ(text_of(os->get_environment("ZEMLO_H16_VAR")), "");
	os->set_environment("ZEMLO_H16_VAR", String::utf8("wert ü"));
	EXPECT_TRUE(os->has_environment("ZEMLO_H16_VAR"));
	EXPECT_EQ(text_of(os->get_environment("ZEMLO_H16_VAR")), "wert ü");
	os->unset_environment("ZEMLO_H16_VAR");
	EXPECT_FALSE(os->has_environment("ZEMLO_H16_VAR"));

	for (const char *bad : { "", "A=B" }) {
		ReportCapture capture;
		os->set_environment(bad, "x");
		os->unset_environment(bad);
		ASSERT_EQ(capture.count(), 2u);
		EXPECT_EQ(capture.reports()[0].message,
				std::string("Invalid environment variable name '") + bad + "', cannot be empty or include '='.");
	}
	EXPECT_EQ(getenv("A"), nullptr);
}

TEST_F(OSUnixTest, LocaleAndHomeExpansion) {
	{
		ScopedEnvironment lang("LANG", "pt_BR.UTF-8");
		EXPECT_EQ(text_of(os->get_locale()), "pt_BR");
	}
	{
		ScopedEnvironment lang("LANG", "de_DE");
		EXPECT_EQ(text_of(os->get_locale()), "de_DE");
	}
	{
		ScopedEnvironment lang("LANG", nullptr);
		EXPECT_EQ(text_of(os->get_locale()), "en");
	}
	ScopedEnvironment home("HOME", "/Users/me");
	EXPECT_EQ(text_of(os->expand_user_path("~/x")), "/Users/me/x");
	EXPECT_EQ(text_of(os->expand_user_path("~")), "/Users/me");
	EXPECT_EQ(text_of(os->expand_user_path("a~")), "a~");
	EXPECT_EQ(text_of(os->expand_user_path("~user/x")), "~user/x");
	ScopedEnvironment empty_home("HOME", "");
	EXPECT_EQ(text_of(os->expand_user_path("~/x")), "~/x");
}

TEST_F(OSUnixTest, EntropyAndWorkingDirectory) {
	std::vector<uint8_t> first(1000, 0), second(1000, 0);
	EXPECT_EQ(os->get_entropy(first.data(), int(first.size())), OK);
	EXPECT_EQ(os->get_entropy(second.data(), int(second.size())), OK);
	EXPECT_NE(first, second);

	const String previous = os->get_cwd();
	TempDir dir;
	EXPECT_EQ(os->set_cwd(dir.str()), OK);
	EXPECT_EQ(text_of(os->get_cwd()), std::filesystem::canonical(dir.path()).string());
	EXPECT_EQ(os->set_cwd(dir.str("missing")), ERR_CANT_OPEN);
	EXPECT_EQ(os->set_cwd(previous), OK);
}

TEST_F(OSUnixTest, MemoryInformationFromProc) {
	const Dictionary info = os->get_memory_info();
	EXPECT_GT(int64_t(info["physical"]), 1024 * 1024);
	EXPECT_GE(int64_t(info["free"]), 0);
	EXPECT_GE(int64_t(info["available"]), int64_t(info["free"]));
	EXPECT_LE(int64_t(info["free"]), int64_t(info["physical"]));
	EXPECT_NE(int64_t(info["stack"]), 0);
}

TEST_F(OSUnixTest, ExecutablePathNamesThisProgram) {
	const String path = os->get_executable_path();
	EXPECT_TRUE(path.is_absolute_path());
	EXPECT_EQ(text_of(path.get_file()), "drivers_tests");
}

TEST_F(OSUnixTest, DynamicLibrariesAreFoundInTheDocumentedOrder) {
	const String executable_dir = os->get_executable_path().get_base_dir();
	TempDir dir;
	// A copy in the working directory, opened by its bare name.
	std::filesystem::copy_file((executable_dir + "/libzemlo_beside_executable.so").utf8().get_data(),
			dir.path("libzemlo_here.so"));
	const String previous = os->get_cwd();
	ASSERT_EQ(os->set_cwd(dir.str()), OK);
	struct Case {
		const char *requested;
		std::string resolved;
	};
	const Case cases[] = {
		{ "libzemlo_here.so", "./libzemlo_here.so" },
		{ "libzemlo_beside_executable.so", text_of(executable_dir) + "/libzemlo_beside_executable.so" },
		{ "somewhere/else/libzemlo_in_lib_dir.so", text_of(executable_dir) + "/../lib/libzemlo_in_lib_dir.so" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.requested);
		void *handle = nullptr;
		String resolved;
		OS::LibraryLoadOptions options;
		options.r_resolved_path = &resolved;
		ASSERT_EQ(os->open_dynamic_library(c.requested, handle, &options), OK);
		EXPECT_EQ(text_of(resolved), c.resolved);
		void *symbol = nullptr;
		ASSERT_EQ(os->get_dynamic_library_symbol_handle(handle, "zemlo_test_answer", symbol), OK);
		EXPECT_EQ(reinterpret_cast<int (*)()>(symbol)(), 42);
		{
			ReportCapture capture;
			EXPECT_EQ(os->get_dynamic_library_symbol_handle(handle, "no_such_symbol", symbol, true), ERR_CANT_RESOLVE);
			EXPECT_EQ(capture.count(), 0u);
			EXPECT_EQ(os->get_dynamic_library_symbol_handle(handle, "no_such_symbol", symbol), ERR_CANT_RESOLVE);
			EXPECT_EQ(capture.only().message.rfind("Can't resolve symbol no_such_symbol. Error: ", 0), 0u);
		}
		EXPECT_EQ(os->close_dynamic_library(handle), OK);
	}

	dir.write("not_a_library.so", "plain text, not an ELF object");
	void *handle = nullptr;
	{
		ReportCapture capture;
		EXPECT_EQ(os->open_dynamic_library("not_a_library.so", handle), ERR_CANT_OPEN);
		EXPECT_EQ(capture.only().message.rfind("Can't open dynamic library: not_a_library.so. Error: ", 0), 0u);
	}
	{
		ReportCapture capture;
		EXPECT_EQ(os->open_dynamic_library("libzemlo_missing.so", handle), ERR_FILE_NOT_FOUND);
		EXPECT_EQ(capture.only().message, "Can't open dynamic library, file not found: 'libzemlo_missing.so'.");
	}
	ASSERT_EQ(os->set_cwd(previous), OK);
}

std::string bytes_text(const PackedByteArray &p_bytes) {
	return std::string(reinterpret_cast<const char *>(p_bytes.ptr()), size_t(p_bytes.size()));
}

TEST_F(OSUnixTest, CharacterSetConversion) {
	EXPECT_EQ(bytes_text(os->string_to_multibyte("UTF-16LE", "A")), std::string("A\0\0\0", 4));
	EXPECT_EQ(bytes_text(os->string_to_multibyte("ISO-8859-1", String::utf8("é"))), std::string("\xE9\0", 2));

	PackedByteArray latin1;
	latin1.push_back(0x63);
	latin1.push_back(0xE9);
	EXPECT_EQ(text_of(os->multibyte_to_string("ISO-8859-1", latin1)), "cé");

	// UTF-32 with its byte-order mark needs far more room than the input: the buffer must grow.
	const String long_text = String("x").repeat(1000);
	const PackedByteArray wide = os->string_to_multibyte("UTF-32", long_text);
	EXPECT_EQ(wide.size(), 4 + 4 * 1001);
	EXPECT_EQ(text_of(os->multibyte_to_string("UTF-32", wide)), text_of(long_text));

	ReportCapture capture;
	EXPECT_EQ(os->string_to_multibyte("NO-SUCH-ENCODING", "A").size(), 0);
	EXPECT_EQ(capture.only().message, "Conversion failed: Unknown encoding");
	capture.clear();
	PackedByteArray invalid;
	invalid.push_back(0xFF);
	EXPECT_EQ(text_of(os->multibyte_to_string("UTF-8", invalid)), "");
	EXPECT_EQ(capture.only().message.rfind("Conversion failed: ", 0), 0u);
}

} // namespace
