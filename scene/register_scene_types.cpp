// The scene registration: classes in their fixed order, the renames and the scene-wide settings.
#include "scene/register_scene_types.h"


#include "core/config/project_settings.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_saver.h"
#include "core/object/class_db.h"
#include "core/os/os.h"
#include "core/variant/variant_format.h"
#include "scene/2d/audio_listener_2d.h"
#include "scene/2d/back_buffer_copy.h"
#include "scene/2d/camera_2d.h"
#include "scene/2d/canvas_group.h"
#include "scene/2d/canvas_modulate.h"
#include "scene/2d/marker_2d.h"
#include "scene/2d/node_2d.h"
#include "scene/2d/path_2d.h"
#include "scene/2d/remote_transform_2d.h"
#include "scene/2d/visible_on_screen_notifier_2d.h"
#include "scene/animation/tween.h"
#include "scene/gui/control.h"
#include "scene/gui/label.h"
#include "scene/gui/popup_panel.h"
#include "scene/gui/subviewport_container.h"
#include "scene/main/canvas_item.h"
#include "scene/main/canvas_layer.h"
#include "scene/main/canvas_texture.h"
#include "scene/main/instance_placeholder.h"
#include "scene/main/missing_node.h"
#include "scene/main/multiplayer_api.h"
#include "scene/main/resource_preloader.h"
#include "scene/main/scene_tree.h"
#include "scene/main/scene_tree_timer.h"
#include "scene/main/timer.h"
#include "scene/main/viewport.h"
#include "scene/main/viewport_texture.h"
#include "scene/main/window.h"
#include "scene/resources/atlas_texture.h"
#include "scene/resources/curve.h"
#include "scene/resources/dpi_texture.h"
#include "scene/resources/font.h"
#include "scene/resources/packed_scene.h"
#include "scene/resources/resource_format_text.h"
#include "scene/resources/style_box.h"
#include "scene/resources/theme.h"
#include "scene/resources/world_2d.h"
#include "scene/scene_string_names.h"
#include "servers/display/display_server.h"

namespace {

// The scene's formats, kept so unregistration can take them out of the lists again.
Ref<ResourceFormatSaverText> scene_text_saver;
Ref<ResourceFormatLoaderText> scene_text_loader;

void scene_add_formats() {
	scene_text_saver.instantiate();
	ResourceSaver::add_resource_format_saver(scene_text_saver, true);
	scene_text_loader.instantiate();
	ResourceLoader::add_resource_format_loader(scene_text_loader, true);
}

void scene_remove_formats() {
	ResourceSaver::remove_resource_format_saver(scene_text_saver);
	scene_text_saver.unref();
	ResourceLoader::remove_resource_format_loader(scene_text_loader);
	scene_text_loader.unref();
}

struct SceneRename {
	const char *old_class;
	const char *new_class;
};

// Recorded whether or not either class exists here, so old scenes load wherever the new class does.
const SceneRename scene_compatibility_renames[] = {
	{ "AnimationTreePlayer", "AnimationTree" },
	{ "BakedLightmap", "LightmapGI" },
	{ "BakedLightmapData", "LightmapGIData" },
	{ "BitmapFont", "FontFile" },
	{ "DynamicFont", "FontFile" },
	{ "DynamicFontData", "FontFile" },
	{ "OpenSimplexNoise", "FastNoiseLite" },
	{ "ProximityGroup", "Node3D" },
	{ "ToolButton", "Button" },
	{ "YSort", "Node2D" },
	{ "Portal", "Node3D" },
	{ "Room", "Node3D" },
	{ "RoomManager", "Node3D" },
	{ "RoomGroup", "Node3D" },
	{ "Occluder", "Node3D" },
	{ "OccluderShapeSphere", "Resource" },
	{ "AnimatedSprite", "AnimatedSprite2D" },
	{ "ARVRCamera", "XRCamera3D" },
	{ "ARVRController", "XRController3D" },
	{ "ARVRAnchor", "XRAnchor3D" },
	{ "ARVRInterface", "XRInterface" },
	{ "ARVROrigin", "XROrigin3D" },
	{ "ARVRPositionalTracker", "XRPositionalTracker" },
	{ "ARVRServer", "XRServer" },
	{ "AStar", "AStar3D" },
	{ "BoneAttachment", "BoneAttachment3D" },
	{ "Camera", "Camera3D" },
	{ "ClippedCamera", "ClippedCamera3D" },
	{ "CSGBox", "CSGBox3D" },
	{ "CSGCombiner", "CSGCombiner3D" },
	{ "CSGCylinder", "CSGCylinder3D" },
	{ "CSGMesh", "CSGMesh3D" },
	{ "CSGPolygon", "CSGPolygon3D" },
	{ "CSGPrimitive", "CSGPrimitive3D" },
	{ "CSGShape", "CSGShape3D" },
	{ "CSGSphere", "CSGSphere3D" },
	{ "CSGTorus", "CSGTorus3D" },
	{ "CubeMesh", "BoxMesh" },
	{ "GIProbe", "VoxelGI" },
	{ "GIProbeData", "VoxelGIData" },
	{ "GradientTexture", "GradientTexture1D" },
	{ "Light", "Light3D" },
	{ "Light2D", "PointLight2D" },
	{ "LineShape2D", "WorldBoundaryShape2D" },
	{ "Listener", "AudioListener3D" },
	{ "MeshInstance", "MeshInstance3D" },
	{ "MultiMeshInstance", "MultiMeshInstance3D" },
	{ "OmniLight", "OmniLight3D" },
	{ "PanoramaSky", "Sky" },
	{ "Particles", "GPUParticles3D" },
	{ "Particles2D", "GPUParticles2D" },
	{ "ParticlesMaterial", "ParticleProcessMaterial" },
	{ "Path", "Path3D" },
	{ "PathFollow", "PathFollow3D" },
	{ "Position2D", "Marker2D" },
	{ "Position3D", "Marker3D" },
	{ "ProceduralSky", "Sky" },
	{ "RemoteTransform", "RemoteTransform3D" },
	{ "ShortCut", "Shortcut" },
	{ "Skeleton", "Skeleton3D" },
	{ "SkeletonIK", "SkeletonIK3D" },
	{ "Spatial", "Node3D" },
	{ "SpatialGizmo", "Node3DGizmo" },
	{ "SpatialMaterial", "StandardMaterial3D" },
	{ "SpotLight", "SpotLight3D" },
	{ "Sprite", "Sprite2D" },
	{ "StaticBody", "StaticBody3D" },
	{ "StreamTexture", "CompressedTexture2D" },
	{ "TextureProgress", "TextureProgressBar" },
	{ "VideoPlayer", "VideoStreamPlayer" },
	{ "ViewportContainer", "SubViewportContainer" },
	{ "Viewport", "SubViewport" },
	{ "VisibilityEnabler", "VisibleOnScreenEnabler3D" },
	{ "VisibilityNotifier", "VisibleOnScreenNotifier3D" },
	{ "VisibilityNotifier2D", "VisibleOnScreenNotifier2D" },
	{ "VisibilityNotifier3D", "VisibleOnScreenNotifier3D" },
	{ "VisualServer", "RenderingServer" },
	{ "World", "World3D" },
	{ "VisualShaderNodeScalarConstant", "VisualShaderNodeFloatConstant" },
	{ "VisualShaderNodeScalarFunc", "VisualShaderNodeFloatFunc" },
	{ "VisualShaderNodeScalarOp", "VisualShaderNodeFloatOp" },
	{ "VisualShaderNodeScalarClamp", "VisualShaderNodeClamp" },
	{ "VisualShaderNodeVectorClamp", "VisualShaderNodeClamp" },
	{ "VisualShaderNodeScalarInterp", "VisualShaderNodeMix" },
	{ "VisualShaderNodeVectorInterp", "VisualShaderNodeMix" },
	{ "VisualShaderNodeVectorScalarMix", "VisualShaderNodeMix" },
	{ "VisualShaderNodeScalarSmoothStep", "VisualShaderNodeSmoothStep" },
	{ "VisualShaderNodeVectorSmoothStep", "VisualShaderNodeSmoothStep" },
	{ "VisualShaderNodeVectorScalarSmoothStep", "VisualShaderNodeSmoothStep" },
	{ "VisualShaderNodeVectorScalarStep", "VisualShaderNodeStep" },
	{ "VisualShaderNodeScalarSwitch", "VisualShaderNodeSwitch" },
	{ "VisualShaderNodeScalarTransformMult", "VisualShaderNodeTransformOp" },
	{ "VisualShaderNodeScalarDerivativeFunc", "VisualShaderNodeDerivativeFunc" },
	{ "VisualShaderNodeVectorDerivativeFunc", "VisualShaderNodeDerivativeFunc" },
	{ "VisualShaderNodeBooleanUniform", "VisualShaderNodeBooleanParameter" },
	{ "VisualShaderNodeColorUniform", "VisualShaderNodeColorParameter" },
	{ "VisualShaderNodeScalarUniform", "VisualShaderNodeFloatParameter" },
	{ "VisualShaderNodeCubeMapUniform", "VisualShaderNodeCubeMapParameter" },
	{ "VisualShaderNodeTextureUniform", "VisualShaderNodeTexture2DParameter" },
	{ "VisualShaderNodeTextureUniformTriplanar", "VisualShaderNodeTextureParameterTriplanar" },
	{ "VisualShaderNodeTransformUniform", "VisualShaderNodeTransformParameter" },
	{ "VisualShaderNodeVec3Uniform", "VisualShaderNodeVec3Parameter" },
	{ "VisualShaderNodeUniform", "VisualShaderNodeParameter" },
	{ "VisualShaderNodeUniformRef", "VisualShaderNodeParameterRef" },
	{ "AudioStreamOGGVorbis", "AudioStreamOggVorbis" },
	{ "AudioStreamSample", "AudioStreamWAV" },
	{ "OGGPacketSequence", "OggPacketSequence" },
	{ "StreamCubemap", "CompressedCubemap" },
	{ "StreamCubemapArray", "CompressedCubemapArray" },
	{ "StreamTexture2D", "CompressedTexture2D" },
	{ "StreamTexture2DArray", "CompressedTexture2DArray" },
	{ "StreamTexture3D", "CompressedTexture3D" },
	{ "StreamTextureLayered", "CompressedTextureLayered" },
	{ "VisualShaderNodeFloatUniform", "VisualShaderNodeFloatParameter" },
};

void scene_register_yield() {
	if (OS *os = OS::get_singleton()) {
		os->yield_to_system();
	}
}

void scene_measure(bool p_begin, const char *p_what) {
	OS *os = OS::get_singleton();
	if (os == nullptr) {
		return;
	}
	if (p_begin) {
		os->benchmark_begin_measure("Scene", p_what);
	} else {
		os->benchmark_end_measure("Scene", p_what);
	}
}

void scene_define_swap_cancel_ok() {
	const PropertyInfo info(Variant::INT, "gui/common/swap_cancel_ok", PROPERTY_HINT_ENUM,
			"Auto,Cancel First,OK First");
	const int64_t value = global_def_with_info(info, 0);
	// The dialogs take this flag once their class is built.
	(void)scene_swap_cancel_ok_from_setting(value, DisplayServer::get_singleton());
}

void scene_define_layer_names() {
	static const char *const render_groups[] = { "layer_names/2d_render", "layer_names/3d_render" };
	static const char *const physics_groups[] = { "layer_names/2d_physics", "layer_names/3d_physics" };
	const auto define = [](const char *p_group, int p_layer) {
		global_def(vformat("%s/layer_%d", p_group, p_layer), String(), false, false, true);
	};
	for (int layer = 1; layer <= 20; layer++) {
		for (const char *group : render_groups) {
			define(group, layer);
		}
	}
	for (int layer = 1; layer <= 32; layer++) {
		for (const char *group : physics_groups) {
			define(group, layer);
		}
	}
	for (int layer = 1; layer <= 32; layer++) {
		define("layer_names/avoidance", layer);
	}
}

} // namespace

bool scene_swap_cancel_ok_from_setting(int64_t p_value, DisplayServer *p_display_server) {
	if (p_value == 0 && p_display_server != nullptr) {
		p_value = p_display_server->get_swap_cancel_ok() ? 2 : 1;
	}
	return p_value == 2;
}

void register_scene_types() {
	scene_measure(true, "Register Types");
	SceneStringNames::create();
	scene_register_yield();
	scene_add_formats();

	scene_register_yield();
	ClassDB::register_class<Node>();
	ClassDB::register_class<MissingNode>();
	ClassDB::register_abstract_class<InstancePlaceholder>();
	ClassDB::register_abstract_class<CanvasItem>();
	ClassDB::register_class<Texture2D>(true);
	ClassDB::register_abstract_class<Viewport>();
	ClassDB::register_class<SubViewport>();
	ClassDB::register_class<ViewportTexture>();
	ClassDB::register_abstract_class<MultiplayerAPI>();
	ClassDB::register_class<Timer>();
	ClassDB::register_class<CanvasLayer>();
	ClassDB::register_class<ResourcePreloader>();
	ClassDB::register_class<Window>();
	ClassDB::register_class<Control>();
	ClassDB::register_class<Label>();
	ClassDB::register_class<PopupPanel>();
	ClassDB::register_class<SubViewportContainer>();
	scene_register_yield();
	scene_register_yield();
	scene_register_yield();
	scene_register_yield();

	scene_define_swap_cancel_ok();

	ClassDB::register_class<Tween>();
	scene_register_yield();
	ClassDB::register_class<CanvasTexture>();

	ClassDB::register_class<Node2D>();
	ClassDB::register_class<CanvasGroup>();
	ClassDB::register_class<Marker2D>();
	ClassDB::register_class<VisibleOnScreenNotifier2D>();
	ClassDB::register_class<VisibleOnScreenEnabler2D>();
	ClassDB::register_class<BackBufferCopy>();
	ClassDB::register_class<CanvasModulate>();
	ClassDB::register_class<Camera2D>();
	ClassDB::register_class<AudioListener2D>();
	ClassDB::register_class<RemoteTransform2D>();
	scene_register_yield();
	scene_register_yield();

	ClassDB::register_abstract_class<Font>();
	ClassDB::register_class<StyleBox>(true);
	ClassDB::register_class<Theme>();
	ClassDB::register_class<World2D>();
	ClassDB::register_class<AtlasTexture>();
	ClassDB::register_class<DPITexture>();
	scene_register_yield();
	scene_register_yield();
	ClassDB::register_class<Curve2D>();
	ClassDB::register_class<Path2D>();
	ClassDB::register_class<PathFollow2D>();
	ClassDB::register_abstract_class<SceneState>();
	ClassDB::register_class<PackedScene>();

	ClassDB::register_class<SceneTree>();
	ClassDB::register_abstract_class<SceneTreeTimer>();
	scene_register_yield();
	scene_register_yield();

	for (const SceneRename &rename : scene_compatibility_renames) {
		ClassDB::add_compatibility_class(StringName(rename.old_class), StringName(rename.new_class));
	}

	scene_register_yield();
	scene_define_layer_names();
	scene_measure(false, "Register Types");
}

void register_scene_singletons() {
	scene_measure(true, "Register Singletons");
	scene_measure(false, "Register Singletons");
}

void unregister_scene_types() {
	scene_measure(true, "Unregister Types");
	scene_remove_formats();
	SceneStringNames::free();
	scene_measure(false, "Unregister Types");
}
