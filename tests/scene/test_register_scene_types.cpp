// Scene registration: the string-name table, the class table's kinds, renames and the scene settings.
#include "core/config/project_settings.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "scene/main/node.h"
#include "scene/main/viewport.h"
#include "scene/register_scene_types.h"
#include "scene/scene_string_names.h"
#include "servers/display/display_server_headless.h"
#include "tests/scene/main/canvas_item_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

enum class SceneClassKind { ORDINARY, VIRTUAL, ABSTRACT };

struct SceneClassEntry {
	int number;
	const char *name;
	SceneClassKind kind;
};

// Every registration of the scene layer, in call order. Classes not built yet are listed, not failed.
const SceneClassEntry scene_class_table[] = {
	{ 1, "Node", SceneClassKind::ORDINARY },
	{ 2, "MissingNode", SceneClassKind::ORDINARY },
	{ 3, "InstancePlaceholder", SceneClassKind::ABSTRACT },
	{ 4, "CanvasItem", SceneClassKind::ABSTRACT },
	{ 5, "Texture", SceneClassKind::VIRTUAL },
	{ 6, "Texture2D", SceneClassKind::VIRTUAL },
	{ 7, "Material", SceneClassKind::VIRTUAL },
	{ 8, "PlaceholderMaterial", SceneClassKind::ORDINARY },
	{ 9, "Viewport", SceneClassKind::ABSTRACT },
	{ 10, "SubViewport", SceneClassKind::ORDINARY },
	{ 11, "ViewportTexture", SceneClassKind::ORDINARY },
	{ 12, "CompositorEffect", SceneClassKind::VIRTUAL },
	{ 13, "MultiplayerPeer", SceneClassKind::ABSTRACT },
	{ 14, "MultiplayerPeerExtension", SceneClassKind::ORDINARY },
	{ 15, "MultiplayerAPI", SceneClassKind::ABSTRACT },
	{ 16, "MultiplayerAPIExtension", SceneClassKind::ORDINARY },
	{ 17, "HTTPRequest", SceneClassKind::ORDINARY },
	{ 18, "Timer", SceneClassKind::ORDINARY },
	{ 19, "CanvasLayer", SceneClassKind::ORDINARY },
	{ 20, "ResourcePreloader", SceneClassKind::ORDINARY },
	{ 21, "Window", SceneClassKind::ORDINARY },
	{ 22, "StatusIndicator", SceneClassKind::ORDINARY },
	{ 23, "Control", SceneClassKind::ORDINARY },
	{ 24, "BaseButton", SceneClassKind::VIRTUAL },
	{ 25, "Button", SceneClassKind::ORDINARY },
	{ 26, "Label", SceneClassKind::ORDINARY },
	{ 27, "Range", SceneClassKind::VIRTUAL },
	{ 28, "ScrollBar", SceneClassKind::ABSTRACT },
	{ 29, "HScrollBar", SceneClassKind::ORDINARY },
	{ 30, "VScrollBar", SceneClassKind::ORDINARY },
	{ 31, "ProgressBar", SceneClassKind::ORDINARY },
	{ 32, "Slider", SceneClassKind::ABSTRACT },
	{ 33, "HSlider", SceneClassKind::ORDINARY },
	{ 34, "VSlider", SceneClassKind::ORDINARY },
	{ 35, "Popup", SceneClassKind::ORDINARY },
	{ 36, "PopupPanel", SceneClassKind::ORDINARY },
	{ 37, "CheckBox", SceneClassKind::ORDINARY },
	{ 38, "CheckButton", SceneClassKind::ORDINARY },
	{ 39, "LinkButton", SceneClassKind::ORDINARY },
	{ 40, "Panel", SceneClassKind::ORDINARY },
	{ 41, "ButtonGroup", SceneClassKind::ORDINARY },
	{ 42, "Container", SceneClassKind::ORDINARY },
	{ 43, "TextureRect", SceneClassKind::ORDINARY },
	{ 44, "ColorRect", SceneClassKind::ORDINARY },
	{ 45, "NinePatchRect", SceneClassKind::ORDINARY },
	{ 46, "ReferenceRect", SceneClassKind::ORDINARY },
	{ 47, "AspectRatioContainer", SceneClassKind::ORDINARY },
	{ 48, "TabContainer", SceneClassKind::ORDINARY },
	{ 49, "TabBar", SceneClassKind::ORDINARY },
	{ 50, "Separator", SceneClassKind::ABSTRACT },
	{ 51, "HSeparator", SceneClassKind::ORDINARY },
	{ 52, "VSeparator", SceneClassKind::ORDINARY },
	{ 53, "TextureButton", SceneClassKind::ORDINARY },
	{ 54, "BoxContainer", SceneClassKind::ORDINARY },
	{ 55, "HBoxContainer", SceneClassKind::ORDINARY },
	{ 56, "VBoxContainer", SceneClassKind::ORDINARY },
	{ 57, "GridContainer", SceneClassKind::ORDINARY },
	{ 58, "CenterContainer", SceneClassKind::ORDINARY },
	{ 59, "ScrollContainer", SceneClassKind::ORDINARY },
	{ 60, "PanelContainer", SceneClassKind::ORDINARY },
	{ 61, "FlowContainer", SceneClassKind::ORDINARY },
	{ 62, "HFlowContainer", SceneClassKind::ORDINARY },
	{ 63, "VFlowContainer", SceneClassKind::ORDINARY },
	{ 64, "MarginContainer", SceneClassKind::ORDINARY },
	{ 65, "TextureProgressBar", SceneClassKind::ORDINARY },
	{ 66, "ItemList", SceneClassKind::ORDINARY },
	{ 67, "LineEdit", SceneClassKind::ORDINARY },
	{ 68, "VideoStreamPlayer", SceneClassKind::ORDINARY },
	{ 69, "VideoStreamPlayback", SceneClassKind::VIRTUAL },
	{ 70, "VideoStream", SceneClassKind::VIRTUAL },
	{ 71, "AcceptDialog", SceneClassKind::ORDINARY },
	{ 72, "ConfirmationDialog", SceneClassKind::ORDINARY },
	{ 73, "FileDialog", SceneClassKind::ORDINARY },
	{ 74, "PopupMenu", SceneClassKind::ORDINARY },
	{ 75, "Tree", SceneClassKind::ORDINARY },
	{ 76, "TextEdit", SceneClassKind::ORDINARY },
	{ 77, "CodeEdit", SceneClassKind::ORDINARY },
	{ 78, "SyntaxHighlighter", SceneClassKind::ORDINARY },
	{ 79, "CodeHighlighter", SceneClassKind::ORDINARY },
	{ 80, "TreeItem", SceneClassKind::ABSTRACT },
	{ 81, "MenuBar", SceneClassKind::ORDINARY },
	{ 82, "MenuButton", SceneClassKind::ORDINARY },
	{ 83, "OptionButton", SceneClassKind::ORDINARY },
	{ 84, "SpinBox", SceneClassKind::ORDINARY },
	{ 85, "ColorPicker", SceneClassKind::ORDINARY },
	{ 86, "ColorPickerButton", SceneClassKind::ORDINARY },
	{ 87, "RichTextLabel", SceneClassKind::ORDINARY },
	{ 88, "RichTextEffect", SceneClassKind::ORDINARY },
	{ 89, "CharFXTransform", SceneClassKind::ORDINARY },
	{ 90, "SubViewportContainer", SceneClassKind::ORDINARY },
	{ 91, "SplitContainer", SceneClassKind::ORDINARY },
	{ 92, "HSplitContainer", SceneClassKind::ORDINARY },
	{ 93, "VSplitContainer", SceneClassKind::ORDINARY },
	{ 94, "GraphElement", SceneClassKind::ORDINARY },
	{ 95, "GraphNode", SceneClassKind::ORDINARY },
	{ 96, "GraphFrame", SceneClassKind::ORDINARY },
	{ 97, "GraphEdit", SceneClassKind::ORDINARY },
	{ 98, "FoldableGroup", SceneClassKind::ORDINARY },
	{ 99, "FoldableContainer", SceneClassKind::ORDINARY },
	{ 100, "VirtualJoystick", SceneClassKind::ORDINARY },
	{ 101, "Tween", SceneClassKind::ORDINARY },
	{ 102, "Tweener", SceneClassKind::ABSTRACT },
	{ 103, "PropertyTweener", SceneClassKind::ORDINARY },
	{ 104, "IntervalTweener", SceneClassKind::ORDINARY },
	{ 105, "CallbackTweener", SceneClassKind::ORDINARY },
	{ 106, "MethodTweener", SceneClassKind::ORDINARY },
	{ 107, "SubtweenTweener", SceneClassKind::ORDINARY },
	{ 108, "AwaitTweener", SceneClassKind::ORDINARY },
	{ 109, "AnimationMixer", SceneClassKind::ABSTRACT },
	{ 110, "AnimationPlayer", SceneClassKind::ORDINARY },
	{ 111, "AnimationTree", SceneClassKind::ORDINARY },
	{ 112, "AnimationNode", SceneClassKind::ORDINARY },
	{ 113, "AnimationRootNode", SceneClassKind::ORDINARY },
	{ 114, "AnimationNodeBlendTree", SceneClassKind::ORDINARY },
	{ 115, "AnimationNodeBlendSpace1D", SceneClassKind::ORDINARY },
	{ 116, "AnimationNodeBlendSpace2D", SceneClassKind::ORDINARY },
	{ 117, "AnimationNodeStateMachine", SceneClassKind::ORDINARY },
	{ 118, "AnimationNodeStateMachinePlayback", SceneClassKind::ORDINARY },
	{ 119, "AnimationNodeExtension", SceneClassKind::VIRTUAL },
	{ 120, "AnimationNodeSync", SceneClassKind::ORDINARY },
	{ 121, "AnimationNodeStateMachineTransition", SceneClassKind::ORDINARY },
	{ 122, "AnimationNodeOutput", SceneClassKind::ORDINARY },
	{ 123, "AnimationNodeOneShot", SceneClassKind::ORDINARY },
	{ 124, "AnimationNodeAnimation", SceneClassKind::ORDINARY },
	{ 125, "AnimationNodeAdd2", SceneClassKind::ORDINARY },
	{ 126, "AnimationNodeAdd3", SceneClassKind::ORDINARY },
	{ 127, "AnimationNodeBlend2", SceneClassKind::ORDINARY },
	{ 128, "AnimationNodeBlend3", SceneClassKind::ORDINARY },
	{ 129, "AnimationNodeSub2", SceneClassKind::ORDINARY },
	{ 130, "AnimationNodeTimeScale", SceneClassKind::ORDINARY },
	{ 131, "AnimationNodeTimeSeek", SceneClassKind::ORDINARY },
	{ 132, "AnimationNodeTransition", SceneClassKind::ORDINARY },
	{ 133, "ShaderGlobalsOverride", SceneClassKind::ORDINARY },
	{ 134, "Shader", SceneClassKind::ORDINARY },
	{ 135, "ShaderInclude", SceneClassKind::ORDINARY },
	{ 136, "ShaderMaterial", SceneClassKind::ORDINARY },
	{ 137, "CanvasTexture", SceneClassKind::ORDINARY },
	{ 138, "CanvasItemMaterial", SceneClassKind::ORDINARY },
	{ 139, "BlitMaterial", SceneClassKind::ORDINARY },
	{ 140, "Node2D", SceneClassKind::ORDINARY },
	{ 141, "CanvasGroup", SceneClassKind::ORDINARY },
	{ 142, "CPUParticles2D", SceneClassKind::ORDINARY },
	{ 143, "GPUParticles2D", SceneClassKind::ORDINARY },
	{ 144, "Sprite2D", SceneClassKind::ORDINARY },
	{ 145, "SpriteFrames", SceneClassKind::ORDINARY },
	{ 146, "AnimatedSprite2D", SceneClassKind::ORDINARY },
	{ 147, "Marker2D", SceneClassKind::ORDINARY },
	{ 148, "Line2D", SceneClassKind::ORDINARY },
	{ 149, "MeshInstance2D", SceneClassKind::ORDINARY },
	{ 150, "MultiMeshInstance2D", SceneClassKind::ORDINARY },
	{ 151, "VisibleOnScreenNotifier2D", SceneClassKind::ORDINARY },
	{ 152, "VisibleOnScreenEnabler2D", SceneClassKind::ORDINARY },
	{ 153, "Polygon2D", SceneClassKind::ORDINARY },
	{ 154, "Skeleton2D", SceneClassKind::ORDINARY },
	{ 155, "Bone2D", SceneClassKind::ORDINARY },
	{ 156, "Light2D", SceneClassKind::ABSTRACT },
	{ 157, "PointLight2D", SceneClassKind::ORDINARY },
	{ 158, "DirectionalLight2D", SceneClassKind::ORDINARY },
	{ 159, "LightOccluder2D", SceneClassKind::ORDINARY },
	{ 160, "OccluderPolygon2D", SceneClassKind::ORDINARY },
	{ 161, "BackBufferCopy", SceneClassKind::ORDINARY },
	{ 162, "CanvasModulate", SceneClassKind::ORDINARY },
	{ 163, "Camera2D", SceneClassKind::ORDINARY },
	{ 164, "AudioListener2D", SceneClassKind::ORDINARY },
	{ 165, "TileSet", SceneClassKind::ORDINARY },
	{ 166, "TileSetSource", SceneClassKind::ABSTRACT },
	{ 167, "TileSetAtlasSource", SceneClassKind::ORDINARY },
	{ 168, "TileSetScenesCollectionSource", SceneClassKind::ORDINARY },
	{ 169, "TileMapPattern", SceneClassKind::ORDINARY },
	{ 170, "TileData", SceneClassKind::ORDINARY },
	{ 171, "TileMapLayer", SceneClassKind::ORDINARY },
	{ 172, "Parallax2D", SceneClassKind::ORDINARY },
	{ 173, "RemoteTransform2D", SceneClassKind::ORDINARY },
	{ 174, "ParallaxBackground", SceneClassKind::ORDINARY },
	{ 175, "ParallaxLayer", SceneClassKind::ORDINARY },
	{ 176, "TileMap", SceneClassKind::ORDINARY },
	{ 177, "SkeletonModificationStack2D", SceneClassKind::ORDINARY },
	{ 178, "SkeletonModification2D", SceneClassKind::ORDINARY },
	{ 179, "SkeletonModification2DLookAt", SceneClassKind::ORDINARY },
	{ 180, "SkeletonModification2DCCDIK", SceneClassKind::ORDINARY },
	{ 181, "SkeletonModification2DFABRIK", SceneClassKind::ORDINARY },
	{ 182, "SkeletonModification2DTwoBoneIK", SceneClassKind::ORDINARY },
	{ 183, "SkeletonModification2DStackHolder", SceneClassKind::ORDINARY },
	{ 184, "Shader", SceneClassKind::ABSTRACT },
	{ 185, "ParticleProcessMaterial", SceneClassKind::ORDINARY },
	{ 186, "Mesh", SceneClassKind::VIRTUAL },
	{ 187, "MeshConvexDecompositionSettings", SceneClassKind::ORDINARY },
	{ 188, "ArrayMesh", SceneClassKind::ORDINARY },
	{ 189, "PlaceholderMesh", SceneClassKind::ORDINARY },
	{ 190, "ImmediateMesh", SceneClassKind::ORDINARY },
	{ 191, "MultiMesh", SceneClassKind::ORDINARY },
	{ 192, "SurfaceTool", SceneClassKind::ORDINARY },
	{ 193, "MeshDataTool", SceneClassKind::ORDINARY },
	{ 194, "Compositor", SceneClassKind::ORDINARY },
	{ 195, "Environment", SceneClassKind::ORDINARY },
	{ 196, "CameraAttributes", SceneClassKind::VIRTUAL },
	{ 197, "CameraAttributesPhysical", SceneClassKind::ORDINARY },
	{ 198, "CameraAttributesPractical", SceneClassKind::ORDINARY },
	{ 199, "World2D", SceneClassKind::ORDINARY },
	{ 200, "Sky", SceneClassKind::ORDINARY },
	{ 201, "CompressedTexture2D", SceneClassKind::ORDINARY },
	{ 202, "PortableCompressedTexture2D", SceneClassKind::ORDINARY },
	{ 203, "ImageTexture", SceneClassKind::ORDINARY },
	{ 204, "AtlasTexture", SceneClassKind::ORDINARY },
	{ 205, "MeshTexture", SceneClassKind::ORDINARY },
	{ 206, "CurveTexture", SceneClassKind::ORDINARY },
	{ 207, "CurveXYZTexture", SceneClassKind::ORDINARY },
	{ 208, "GradientTexture1D", SceneClassKind::ORDINARY },
	{ 209, "GradientTexture2D", SceneClassKind::ORDINARY },
	{ 210, "CameraTexture", SceneClassKind::ORDINARY },
	{ 211, "ExternalTexture", SceneClassKind::ORDINARY },
	{ 212, "DrawableTexture2D", SceneClassKind::ORDINARY },
	{ 213, "TextureLayered", SceneClassKind::VIRTUAL },
	{ 214, "ImageTextureLayered", SceneClassKind::ABSTRACT },
	{ 215, "Texture3D", SceneClassKind::VIRTUAL },
	{ 216, "ImageTexture3D", SceneClassKind::ORDINARY },
	{ 217, "CompressedTexture3D", SceneClassKind::ORDINARY },
	{ 218, "Cubemap", SceneClassKind::ORDINARY },
	{ 219, "CubemapArray", SceneClassKind::ORDINARY },
	{ 220, "Texture2DArray", SceneClassKind::ORDINARY },
	{ 221, "CompressedTextureLayered", SceneClassKind::ABSTRACT },
	{ 222, "CompressedCubemap", SceneClassKind::ORDINARY },
	{ 223, "CompressedCubemapArray", SceneClassKind::ORDINARY },
	{ 224, "CompressedTexture2DArray", SceneClassKind::ORDINARY },
	{ 225, "PlaceholderTexture2D", SceneClassKind::ORDINARY },
	{ 226, "PlaceholderTexture3D", SceneClassKind::ORDINARY },
	{ 227, "PlaceholderTextureLayered", SceneClassKind::ABSTRACT },
	{ 228, "PlaceholderTexture2DArray", SceneClassKind::ORDINARY },
	{ 229, "PlaceholderCubemap", SceneClassKind::ORDINARY },
	{ 230, "PlaceholderCubemapArray", SceneClassKind::ORDINARY },
	{ 231, "DPITexture", SceneClassKind::ORDINARY },
	{ 232, "AnimatedTexture", SceneClassKind::ORDINARY },
	{ 233, "Texture2DRD", SceneClassKind::ORDINARY },
	{ 234, "TextureLayeredRD", SceneClassKind::ABSTRACT },
	{ 235, "Texture2DArrayRD", SceneClassKind::ORDINARY },
	{ 236, "TextureCubemapRD", SceneClassKind::ORDINARY },
	{ 237, "TextureCubemapArrayRD", SceneClassKind::ORDINARY },
	{ 238, "Texture3DRD", SceneClassKind::ORDINARY },
	{ 239, "Animation", SceneClassKind::ORDINARY },
	{ 240, "AnimationLibrary", SceneClassKind::ORDINARY },
	{ 241, "Font", SceneClassKind::ABSTRACT },
	{ 242, "FontFile", SceneClassKind::ORDINARY },
	{ 243, "FontVariation", SceneClassKind::ORDINARY },
	{ 244, "SystemFont", SceneClassKind::ORDINARY },
	{ 245, "ColorPalette", SceneClassKind::ORDINARY },
	{ 246, "Curve", SceneClassKind::ORDINARY },
	{ 247, "LabelSettings", SceneClassKind::ORDINARY },
	{ 248, "TextLine", SceneClassKind::ORDINARY },
	{ 249, "TextParagraph", SceneClassKind::ORDINARY },
	{ 250, "StyleBox", SceneClassKind::VIRTUAL },
	{ 251, "StyleBoxEmpty", SceneClassKind::ORDINARY },
	{ 252, "StyleBoxTexture", SceneClassKind::ORDINARY },
	{ 253, "StyleBoxFlat", SceneClassKind::ORDINARY },
	{ 254, "StyleBoxLine", SceneClassKind::ORDINARY },
	{ 255, "Theme", SceneClassKind::ORDINARY },
	{ 256, "BitMap", SceneClassKind::ORDINARY },
	{ 257, "Gradient", SceneClassKind::ORDINARY },
	{ 258, "SkeletonProfile", SceneClassKind::ORDINARY },
	{ 259, "SkeletonProfileHumanoid", SceneClassKind::ORDINARY },
	{ 260, "BoneMap", SceneClassKind::ORDINARY },
	{ 261, "AudioStreamPlayer", SceneClassKind::ORDINARY },
	{ 262, "AudioStreamWAV", SceneClassKind::ORDINARY },
	{ 263, "AudioStreamPolyphonic", SceneClassKind::ORDINARY },
	{ 264, "AudioStreamPlaybackPolyphonic", SceneClassKind::ABSTRACT },
	{ 265, "AudioStreamPlayer2D", SceneClassKind::ORDINARY },
	{ 266, "Curve2D", SceneClassKind::ORDINARY },
	{ 267, "Path2D", SceneClassKind::ORDINARY },
	{ 268, "PathFollow2D", SceneClassKind::ORDINARY },
	{ 269, "SceneState", SceneClassKind::ABSTRACT },
	{ 270, "PackedScene", SceneClassKind::ORDINARY },
	{ 271, "SceneTree", SceneClassKind::ORDINARY },
	{ 272, "SceneTreeTimer", SceneClassKind::ABSTRACT },
};

std::string register_test_text(const String &p_text) {
	return std::string(p_text.utf8().get_data());
}

// Scene classes own server items, so the registration runs beside a rendering server, as at start-up.
class SceneRegistrationTest : public CanvasTreeFixture {
protected:
	void SetUp() override {
		CanvasTreeFixture::SetUp();
		register_scene_types();
	}
	void TearDown() override {
		unregister_scene_types();
		CanvasTreeFixture::TearDown();
	}
};

TEST(SceneStringNamesLifetime, ExistsOnlyBetweenRegistrationAndUnregistration) {
	ProjectSettings settings;
	EXPECT_EQ(SceneStringNames::get_singleton(), nullptr);
	register_scene_types();
	const SceneStringNames *names = SceneStringNames::get_singleton();
	ASSERT_NE(names, nullptr);
	EXPECT_EQ(names->output, StringName("output"));
	EXPECT_EQ(names->resized, StringName("resized"));
	EXPECT_EQ(register_test_text(names->_shader_overrides_group_active_), "_shader_overrides_group_active_");
	EXPECT_EQ(register_test_text(names->FlatButton), "FlatButton");
	// Another holder keeps the interned name alive past the table.
	const StringName held("confirmed");
	unregister_scene_types();
	EXPECT_EQ(SceneStringNames::get_singleton(), nullptr);
	EXPECT_EQ(register_test_text(held), "confirmed");
	EXPECT_EQ(held, StringName("confirmed"));
}

TEST_F(SceneRegistrationTest, PresentClassesHaveTheirKindAndMissingOnesAreListed) {
	std::string missing;
	for (const SceneClassEntry &entry : scene_class_table) {
		const StringName name(entry.name);
		if (!ClassDB::class_exists(name)) {
			missing += std::to_string(entry.number) + " " + entry.name + "\n";
			continue;
		}
		SCOPED_TRACE(std::to_string(entry.number) + " " + entry.name);
		// Shader's second, abstract registration leaves it creatable.
		const bool abstract = entry.kind == SceneClassKind::ABSTRACT && name != StringName("Shader");
		EXPECT_TRUE(ClassDB::is_class_exposed(name));
		EXPECT_EQ(ClassDB::is_abstract(name), abstract);
		EXPECT_EQ(ClassDB::is_virtual(name), entry.kind == SceneClassKind::VIRTUAL);
		EXPECT_EQ(ClassDB::can_instantiate(name), !abstract);
	}
	RecordProperty("missing_scene_classes", missing);
	std::printf("Scene classes not built yet:\n%s", missing.c_str());
}

TEST_F(SceneRegistrationTest, CreationByNameFollowsKindAndRenames) {
	Object *node = ClassDB::instantiate("Node");
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(node->get_class_name(), StringName("Node"));
	memdelete(node);

	Object *viewport = ClassDB::instantiate("Viewport");
	ASSERT_NE(viewport, nullptr);
	EXPECT_EQ(viewport->get_class_name(), StringName("SubViewport"));
	memdelete(viewport);

	{
		ReportCapture capture;
		EXPECT_EQ(ClassDB::instantiate("Spatial"), nullptr);
	}
	EXPECT_EQ(ClassDB::get_compatibility_remapped_class("AnimationTreePlayer"), StringName("AnimationTree"));
	EXPECT_EQ(ClassDB::get_compatibility_remapped_class("VisualShaderNodeFloatUniform"),
			StringName("VisualShaderNodeFloatParameter"));
	Object *marker = ClassDB::instantiate("Position2D");
	ASSERT_NE(marker, nullptr);
	EXPECT_EQ(marker->get_class_name(), StringName("Marker2D"));
	memdelete(marker);
	{
		ReportCapture capture;
		EXPECT_EQ(ClassDB::instantiate("CanvasItem"), nullptr);
		EXPECT_EQ(capture.only().message, "Class 'CanvasItem' or its base class cannot be instantiated.");
	}
	// A registered class is never remapped, although Viewport has a rename.
	EXPECT_EQ(ClassDB::get_compatibility_remapped_class("Viewport"), StringName("Viewport"));
}

TEST_F(SceneRegistrationTest, LayerNameSettingsCoverTheirLayersOnly) {
	struct LayerCase {
		const char *key;
		bool defined;
	};
	const LayerCase cases[] = {
		{ "layer_names/2d_render/layer_1", true },
		{ "layer_names/2d_render/layer_20", true },
		{ "layer_names/2d_render/layer_21", false },
		{ "layer_names/3d_render/layer_20", true },
		{ "layer_names/3d_render/layer_21", false },
		{ "layer_names/2d_physics/layer_32", true },
		{ "layer_names/2d_physics/layer_33", false },
		{ "layer_names/3d_physics/layer_32", true },
		{ "layer_names/avoidance/layer_1", true },
		{ "layer_names/avoidance/layer_32", true },
		{ "layer_names/avoidance/layer_0", false },
	};
	for (const LayerCase &layer : cases) {
		EXPECT_EQ(settings->has_setting(layer.key), layer.defined) << layer.key;
		if (layer.defined) {
			EXPECT_EQ(settings->get_setting(layer.key), Variant(String())) << layer.key;
		}
	}
	// Render layers come before physics ones in the built-in order, 2D before 3D per layer.
	EXPECT_LT(settings->get_order("layer_names/2d_render/layer_1"), settings->get_order("layer_names/3d_render/layer_1"));
	EXPECT_LT(settings->get_order("layer_names/3d_render/layer_1"), settings->get_order("layer_names/2d_render/layer_2"));
	EXPECT_LT(settings->get_order("layer_names/3d_render/layer_20"), settings->get_order("layer_names/2d_physics/layer_1"));
	EXPECT_LT(settings->get_order("layer_names/3d_physics/layer_32"), settings->get_order("layer_names/avoidance/layer_1"));
	EXPECT_EQ(settings->get_setting("gui/common/swap_cancel_ok"), Variant(0));
}

TEST(SceneRegistrationSettings, StoredLayerNameSurvivesTheDefinition) {
	ProjectSettings settings;
	settings.set_setting("layer_names/2d_physics/layer_5", "walls");
	register_scene_types();
	EXPECT_EQ(settings.get_setting("layer_names/2d_physics/layer_5"), Variant("walls"));
	unregister_scene_types();
}

class SwapAnsweringDisplayServer : public DisplayServerHeadless {
public:
	bool answer = false;
	bool get_swap_cancel_ok() override { return answer; }
};

TEST(SceneRegistrationSettings, SwapCancelOkTable) {
	struct SwapCase {
		int64_t stored;
		int display_server; // -1 none, 0 answers false, 1 answers true
		bool ok_first;
	};
	const SwapCase cases[] = {
		{ 0, 1, true },
		{ 0, 0, false },
		{ 0, -1, false },
		{ 1, 1, false },
		{ 2, -1, true },
		{ 2, 0, true },
		{ 3, 1, false },
		{ -1, 1, false },
	};
	// The headless server reports that it runs without the input singleton; irrelevant here.
	ReportCapture capture;
	for (const SwapCase &swap : cases) {
		SwapAnsweringDisplayServer *server = memnew<SwapAnsweringDisplayServer>();
		server->answer = swap.display_server == 1;
		DisplayServer *asked = swap.display_server < 0 ? nullptr : server;
		EXPECT_EQ(scene_swap_cancel_ok_from_setting(swap.stored, asked), swap.ok_first)
				<< swap.stored << " " << swap.display_server;
		memdelete(server);
	}
}

} // namespace
