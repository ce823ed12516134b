// A game on the headless display server: a parsed key passes the root's input stages, and stretch sets the visible area.
#include "tests/e2e/e2e_fixture.h"

namespace {

using E2EViewportInputTest = E2ETest;

// The scene's node takes part in every stage and handles nothing, so the key reaches the last stage.
const char *const e2e_viewport_input_script = "extends Node\n"
											  "\n"
											  "var frame := 0\n"
											  "\n"
											  "func _input(event):\n"
											  "\tprint(\"input \", event is InputEventKey)\n"
											  "\n"
											  "func _shortcut_input(event):\n"
											  "\tprint(\"shortcut \", event.keycode == KEY_A)\n"
											  "\n"
											  "func _unhandled_key_input(event):\n"
											  "\tprint(\"unhandled key \", event.pressed)\n"
											  "\n"
											  "func _unhandled_input(event):\n"
											  "\tprint(\"unhandled \", event.keycode == KEY_A)\n"
											  "\n"
											  "func _process(_delta):\n"
											  "\tframe += 1\n"
											  "\tif frame == 1:\n"
											  "\t\tprint(get_viewport().get_visible_rect())\n"
											  "\t\tvar key := InputEventKey.new()\n"
											  "\t\tkey.keycode = KEY_A\n"
											  "\t\tkey.pressed = true\n"
											  "\t\tInput.parse_input_event(key)\n"
											  "\telse:\n"
											  "\t\tprint(\"frame \", frame)\n";

TEST_F(E2EViewportInputTest, ParsedKeyPassesEveryStageAndStretchSetsTheVisibleRectangle) {
	project.add_main_scene_with_script("Node", e2e_viewport_input_script);
	project.set_setting("display/window/size/viewport_width", 320);
	project.set_setting("display/window/size/viewport_height", 240);
	project.set_setting("display/window/stretch/mode", "canvas_items");
	project.set_setting("display/window/stretch/aspect", "keep");
	ASSERT_EQ(project.write_pack(), OK);
	const E2ERun run = project.run({ "--headless", "--no-header", "--fixed-fps", "60", "--quit-after", "2" });
	EXPECT_RUN_EXIT(run, 0);
	// The window has no size on the headless server: the visible area is the design size.
	EXPECT_EQ(run.out, "[P: (0.0, 0.0), S: (320.0, 240.0)]\n"
					   "input true\n"
					   "shortcut true\n"
					   "unhandled key true\n"
					   "unhandled true\n"
					   "frame 2\n")
			<< describe_run(run);
	EXPECT_EQ(run.err, "") << describe_run(run);
}

} // namespace
