// Runs every program of the script corpus in process: the script is compiled, made with "new",
// sent "_ready", and what it prints and reports must equal the file's expect lines. Files that need
// the scene tree ("# needs: Node") or project settings are left to the end-to-end runner.
#include "core/io/file_access.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/os/error_macros.h"
#include "drivers/unix/file_access_unix.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_function.h"
#include "tests/modules/zmscript/zmscript_corpus_program.h"
#include "tests/modules/zmscript/zmscript_runtime_test_support.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The reports raised while an instance lives, as their first printed line, with parse errors also
// giving their source line.
class ZMCorpusReports {
	static void record(void *p_user_data, const char *, const char *, int p_line, const char *p_error,
			const char *p_message, bool, ErrorType p_type) {
		ZMCorpusReports *self = static_cast<ZMCorpusReports *>(p_user_data);
		const std::string text = (p_message && p_message[0]) ? p_message : p_error;
		self->lines.push_back(std::string(error_type_name(p_type)) + ": " + text);
		if (p_type == ERROR_TYPE_SCRIPT) {
			self->script_error_lines.push_back(p_line);
		}
	}

	ErrorHandlerRecord handler{ record, this, nullptr };

public:
	std::vector<std::string> lines;
	std::vector<int> script_error_lines;

	ZMCorpusReports() { add_error_handler(&handler); }
	~ZMCorpusReports() { remove_error_handler(&handler); }
	ZMCorpusReports(const ZMCorpusReports &) = delete;
	ZMCorpusReports &operator=(const ZMCorpusReports &) = delete;
};

// Compiles the program, makes its object and sends it "_ready", as the scene tree would.
void zmcorpus_run(const ZMCorpusProgram &p_program) {
	Error error = OK;
	Ref<ZMScript> script = zm_runtime_script(p_program.source, &error);
	if (error != OK) {
		return;
	}
	CallableCallError call_error;
	Variant made = script->_new(nullptr, 0, call_error);
	Object *object = made.get_validated_object();
	if (!object) {
		return;
	}
	CallableCallError ready_error;
	object->callp(StringName("_ready"), nullptr, 0, ready_error);
	if (!Object::cast_to<RefCounted>(object)) {
		made = Variant();
		memdelete(object);
	}
}

// Runs the program on a thread with a large stack: the sanitizers make every call level several
// times larger than in a release build, and the deepest program nests 2048 calls.
void zmcorpus_run_with_large_stack(const ZMCorpusProgram &p_program) {
	pthread_attr_t attributes;
	pthread_attr_init(&attributes);
	pthread_attr_setstacksize(&attributes, 256 * 1024 * 1024);
	pthread_t thread;
	const int started = pthread_create(
			&thread, &attributes,
			[](void *p_program) -> void * {
				zmcorpus_run(*static_cast<const ZMCorpusProgram *>(p_program));
				return nullptr;
			},
			const_cast<ZMCorpusProgram *>(&p_program));
	pthread_attr_destroy(&attributes);
	ASSERT_EQ(started, 0);
	pthread_join(thread, nullptr);
}

class ZMScriptCorpusTest : public testing::Test {
protected:
	ZMScriptAnalysisEnvironment environment;

	ZMScriptCorpusTest() {
		FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_RESOURCES);
		FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM);
		// Classes enter the registry on the main thread only, as the module's start-up does it.
		if (!ClassDB::class_exists("ZMScript") || !ClassDB::is_class_exposed("ZMScript")) {
			ClassDB::register_class<ZMScript>();
		}
		if (!ClassDB::class_exists("ZMScriptFunctionState")) {
			ClassDB::register_internal_class<ZMScriptFunctionState>();
		}
	}
};

TEST_F(ZMScriptCorpusTest, EveryProgramPrintsItsExpectedLines) {
	const std::vector<std::filesystem::path> files = zmcorpus_files();
	ASSERT_FALSE(files.empty());
	for (const std::filesystem::path &file : files) {
		const ZMCorpusProgram program = zmcorpus_read(file);
		if (program.needs_scene_tree || !program.project_settings.empty()) {
			continue;
		}
		ZMPrintCapture printed;
		ZMCorpusReports reports;
		zmcorpus_run_with_large_stack(program);
		EXPECT_EQ(zmcorpus_join(printed.lines), zmcorpus_join(program.output)) << file.filename();
		EXPECT_EQ(zmcorpus_join(reports.lines), zmcorpus_join(program.reports)) << file.filename();
		EXPECT_EQ(reports.script_error_lines, program.error_lines) << file.filename();
	}
}

} // namespace
