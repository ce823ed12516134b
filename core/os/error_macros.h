// Failed-check reporting: the report functions, the handler list and the check macros.
#pragma once

#include <cstddef>
#include <cstdint>

class String;

enum ErrorType : int32_t {
	ERROR_TYPE_ERROR,
	ERROR_TYPE_WARNING,
	ERROR_TYPE_SCRIPT,
	ERROR_TYPE_SHADER,
};

using ErrorHandlerFunc = void (*)(void *p_user_data, const char *p_function, const char *p_file, int p_line,
		const char *p_error, const char *p_message, bool p_editor_notify, ErrorType p_type);

struct ErrorHandlerRecord {
	ErrorHandlerFunc callback = nullptr;
	void *user_data = nullptr;
	ErrorHandlerRecord *next = nullptr;
};

const char *error_type_name(ErrorType p_type);

void add_error_handler(ErrorHandlerRecord *p_handler);
void remove_error_handler(const ErrorHandlerRecord *p_handler);

// The process-wide recursive lock guarding the handler lists.
void global_lock();
void global_unlock();

[[gnu::cold]] void report_error(const char *p_function, const char *p_file, int p_line, const char *p_error,
		bool p_editor_notify = false, ErrorType p_type = ERROR_TYPE_ERROR);
[[gnu::cold]] void report_error(const char *p_function, const char *p_file, int p_line, const char *p_error,
		const char *p_message, bool p_editor_notify = false, ErrorType p_type = ERROR_TYPE_ERROR);
[[gnu::cold]] void report_error(const char *p_function, const char *p_file, int p_line, const String &p_error,
		bool p_editor_notify = false, ErrorType p_type = ERROR_TYPE_ERROR);
[[gnu::cold]] void report_error(const char *p_function, const char *p_file, int p_line, const char *p_error,
		const String &p_message, bool p_editor_notify = false, ErrorType p_type = ERROR_TYPE_ERROR);
[[gnu::cold]] void report_error(const char *p_function, const char *p_file, int p_line, const String &p_error,
		const String &p_message, bool p_editor_notify = false, ErrorType p_type = ERROR_TYPE_ERROR);

[[gnu::cold]] void report_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index,
		int64_t p_size, const char *p_index_text, const char *p_size_text, const char *p_message = "",
		bool p_editor_notify = false, bool p_fatal = false);
[[gnu::cold]] void report_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index,
		int64_t p_size, const char *p_index_text, const char *p_size_text, const String &p_message,
		bool p_editor_notify = false, bool p_fatal = false);

void flush_standard_output();

// Stops the program after a fatal report.
[[noreturn]] void crash_now();

// Source paths in reports are relative to the checkout and carry no extension; headers get a
// leading "./". The path is computed once per file at compile time.
namespace error_detail {

template <std::size_t N>
struct SourceFileLiteral {
	char text[N];
	consteval SourceFileLiteral(const char (&p_file)[N]) {
		for (std::size_t i = 0; i < N; i++) {
			text[i] = p_file[i];
		}
	}
};

template <std::size_t N>
struct ReportedSourcePath {
	char text[N + 2] = {};

	consteval explicit ReportedSourcePath(const SourceFileLiteral<N> &p_file) {
		const char *file = p_file.text;
		std::size_t start = 0;
		while (true) {
			if (file[start] == '.' && file[start + 1] == '/') {
				start += 2;
			} else if (file[start] == '.' && file[start + 1] == '.' && file[start + 2] == '/') {
				start += 3;
			} else {
				break;
			}
		}
		std::size_t end = start;
		while (file[end] != '\0') {
			end++;
		}
		std::size_t dot = end;
		for (std::size_t i = end; i > start; i--) {
			if (file[i - 1] == '/') {
				break;
			}
			if (file[i - 1] == '.') {
				dot = i - 1;
				break;
			}
		}
		const bool header = dot != end && file[dot + 1] == 'h';
		std::size_t out = 0;
		if (header) {
			text[out++] = '.';
			text[out++] = '/';
		}
		for (std::size_t i = start; i < dot; i++) {
			text[out++] = file[i];
		}
		text[out] = '\0';
	}
};

template <SourceFileLiteral FILE>
inline constexpr ReportedSourcePath<sizeof(FILE.text)> reported_source_path{ FILE };

} // namespace error_detail

// The source path reports name: the current file's, unless a file files its reports under another
// source (and restores this default at its end, for unity builds that join files).
#define ERR_FILE_SOURCE_PATH (::error_detail::reported_source_path<__FILE__>.text)
#define ERR_SOURCE_PATH ERR_FILE_SOURCE_PATH

#define ERR_REPORT(...) ::report_error(__FUNCTION__, ERR_SOURCE_PATH, __LINE__, __VA_ARGS__)

#define ERR_CONDITION_TEXT(m_cond) "Condition \"" #m_cond "\" is true."

// Checks that return from the calling function.

#define ERR_FAIL_COND(m_cond)                                   \
	if (m_cond) [[unlikely]] {                                  \
		ERR_REPORT(ERR_CONDITION_TEXT(m_cond));                 \
		return;                                                 \
	} else                                                      \
		((void)0)

#define ERR_FAIL_COND_MSG(m_cond, m_msg)                        \
	if (m_cond) [[unlikely]] {                                  \
		ERR_REPORT(ERR_CONDITION_TEXT(m_cond), m_msg);          \
		return;                                                 \
	} else                                                      \
		((void)0)

#define ERR_FAIL_COND_V(m_cond, m_retval)                                         \
	if (m_cond) [[unlikely]] {                                                    \
		ERR_REPORT(ERR_CONDITION_TEXT(m_cond) " Returning: " #m_retval);          \
		return m_retval;                                                          \
	} else                                                                        \
		((void)0)

#define ERR_FAIL_COND_V_MSG(m_cond, m_retval, m_msg)                              \
	if (m_cond) [[unlikely]] {                                                    \
		ERR_REPORT(ERR_CONDITION_TEXT(m_cond) " Returning: " #m_retval, m_msg);   \
		return m_retval;                                                          \
	} else                                                                        \
		((void)0)

#define ERR_CONTINUE(m_cond)                                              \
	if (m_cond) [[unlikely]] {                                            \
		ERR_REPORT(ERR_CONDITION_TEXT(m_cond) " Continuing.");            \
		continue;                                                         \
	} else                                                                \
		((void)0)

#define ERR_CONTINUE_MSG(m_cond, m_msg)                                   \
	if (m_cond) [[unlikely]] {                                            \
		ERR_REPORT(ERR_CONDITION_TEXT(m_cond) " Continuing.", m_msg);     \
		continue;                                                         \
	} else                                                                \
		((void)0)

#define ERR_BREAK(m_cond)                                                 \
	if (m_cond) [[unlikely]] {                                            \
		ERR_REPORT(ERR_CONDITION_TEXT(m_cond) " Breaking.");              \
		break;                                                            \
	} else                                                                \
		((void)0)

#define ERR_BREAK_MSG(m_cond, m_msg)                                      \
	if (m_cond) [[unlikely]] {                                            \
		ERR_REPORT(ERR_CONDITION_TEXT(m_cond) " Breaking.", m_msg);       \
		break;                                                            \
	} else                                                                \
		((void)0)

#define ERR_FAIL_NULL(m_param)                                            \
	if ((m_param) == nullptr) [[unlikely]] {                              \
		ERR_REPORT("Parameter \"" #m_param "\" is null.");                \
		return;                                                           \
	} else                                                                \
		((void)0)

#define ERR_FAIL_NULL_MSG(m_param, m_msg)                                 \
	if ((m_param) == nullptr) [[unlikely]] {                              \
		ERR_REPORT("Parameter \"" #m_param "\" is null.", m_msg);         \
		return;                                                           \
	} else                                                                \
		((void)0)

#define ERR_FAIL_NULL_V(m_param, m_retval)                                \
	if ((m_param) == nullptr) [[unlikely]] {                              \
		ERR_REPORT("Parameter \"" #m_param "\" is null.");                \
		return m_retval;                                                  \
	} else                                                                \
		((void)0)

#define ERR_FAIL_NULL_V_MSG(m_param, m_retval, m_msg)                     \
	if ((m_param) == nullptr) [[unlikely]] {                              \
		ERR_REPORT("Parameter \"" #m_param "\" is null.", m_msg);         \
		return m_retval;                                                  \
	} else                                                                \
		((void)0)

#define ERR_FAIL()                                  \
	do {                                            \
		ERR_REPORT("Method/function failed.");      \
		return;                                     \
	} while (false)

#define ERR_FAIL_MSG(m_msg)                                \
	do {                                                   \
		ERR_REPORT("Method/function failed.", m_msg);      \
		return;                                            \
	} while (false)

#define ERR_FAIL_V(m_retval)                                               \
	do {                                                                   \
		ERR_REPORT("Method/function failed. Returning: " #m_retval);       \
		return m_retval;                                                   \
	} while (false)

#define ERR_FAIL_V_MSG(m_retval, m_msg)                                      \
	do {                                                                     \
		ERR_REPORT("Method/function failed. Returning: " #m_retval, m_msg);  \
		return m_retval;                                                     \
	} while (false)

#define ERR_INDEX_REPORT(m_index, m_size, ...)                                                      \
	::report_index_error(__FUNCTION__, ERR_SOURCE_PATH, __LINE__, (m_index), (m_size), #m_index,    \
			#m_size __VA_OPT__(, ) __VA_ARGS__)

#define ERR_FAIL_INDEX(m_index, m_size)                                   \
	if ((m_index) < 0 || (m_index) >= (m_size)) [[unlikely]] {            \
		ERR_INDEX_REPORT(m_index, m_size);                                \
		return;                                                           \
	} else                                                                \
		((void)0)

#define ERR_FAIL_INDEX_MSG(m_index, m_size, m_msg)                        \
	if ((m_index) < 0 || (m_index) >= (m_size)) [[unlikely]] {            \
		ERR_INDEX_REPORT(m_index, m_size, m_msg);                         \
		return;                                                           \
	} else                                                                \
		((void)0)

#define ERR_FAIL_INDEX_V(m_index, m_size, m_retval)                       \
	if ((m_index) < 0 || (m_index) >= (m_size)) [[unlikely]] {            \
		ERR_INDEX_REPORT(m_index, m_size);                                \
		return m_retval;                                                  \
	} else                                                                \
		((void)0)

#define ERR_FAIL_INDEX_V_MSG(m_index, m_size, m_retval, m_msg)            \
	if ((m_index) < 0 || (m_index) >= (m_size)) [[unlikely]] {            \
		ERR_INDEX_REPORT(m_index, m_size, m_msg);                         \
		return m_retval;                                                  \
	} else                                                                \
		((void)0)

// Reports without leaving the caller.

#define ERR_PRINT(m_msg) ERR_REPORT(m_msg)
#define WARN_PRINT(m_msg) ERR_REPORT(m_msg, false, ERROR_TYPE_WARNING)

#define ERR_PRINT_ONCE(m_msg)              \
	do {                                   \
		static bool reported_once = false; \
		if (!reported_once) {              \
			ERR_PRINT(m_msg);              \
			reported_once = true;          \
		}                                  \
	} while (false)

#define WARN_PRINT_ONCE(m_msg)             \
	do {                                   \
		static bool reported_once = false; \
		if (!reported_once) {              \
			WARN_PRINT(m_msg);             \
			reported_once = true;          \
		}                                  \
	} while (false)

// Fatal checks: report, flush standard output and stop the program.

#define CRASH_COND(m_cond)                                      \
	if (m_cond) [[unlikely]] {                                  \
		ERR_REPORT("FATAL: " ERR_CONDITION_TEXT(m_cond));       \
		::flush_standard_output();                              \
		::crash_now();                                          \
	} else                                                      \
		((void)0)

#define CRASH_COND_MSG(m_cond, m_msg)                                  \
	if (m_cond) [[unlikely]] {                                         \
		ERR_REPORT("FATAL: " ERR_CONDITION_TEXT(m_cond), m_msg);       \
		::flush_standard_output();                                     \
		::crash_now();                                                 \
	} else                                                             \
		((void)0)

#define CRASH_NOW()                                    \
	do {                                               \
		ERR_REPORT("FATAL: Method/function failed.");  \
		::flush_standard_output();                     \
		::crash_now();                                 \
	} while (false)

#define CRASH_NOW_MSG(m_msg)                                  \
	do {                                                      \
		ERR_REPORT("FATAL: Method/function failed.", m_msg);  \
		::flush_standard_output();                            \
		::crash_now();                                        \
	} while (false)

#define CRASH_BAD_INDEX(m_index, m_size)                                                       \
	if ((m_index) < 0 || (m_index) >= (m_size)) [[unlikely]] {                                 \
		ERR_INDEX_REPORT(m_index, m_size, "", false, true);                                    \
		::flush_standard_output();                                                             \
		::crash_now();                                                                         \
	} else                                                                                     \
		((void)0)
