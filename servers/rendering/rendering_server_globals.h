// RenderingServerGlobals: the renderer objects the server created, for the server and each other.
#pragma once

class RendererCameraAttributes;
class RendererCanvasCull;
class RendererCanvasRender;
class RendererCompositor;
class RendererFog;
class RendererGI;
class RendererLightStorage;
class RendererMaterialStorage;
class RendererMeshStorage;
class RendererParticlesStorage;
class RendererTextureStorage;
class RendererUtilities;
class RendererViewport;
class RenderingMethod;

namespace RenderingServerGlobals {

inline bool threaded = false;
inline RendererCompositor *rasterizer = nullptr;
inline RendererCanvasCull *canvas = nullptr;
inline RendererViewport *viewport = nullptr;
inline RenderingMethod *scene = nullptr;
inline RendererCameraAttributes *camera_attributes = nullptr;
inline RendererCanvasRender *canvas_render = nullptr;
inline RendererFog *fog = nullptr;
inline RendererGI *gi = nullptr;
inline RendererLightStorage *light_storage = nullptr;
inline RendererMaterialStorage *material_storage = nullptr;
inline RendererMeshStorage *mesh_storage = nullptr;
inline RendererParticlesStorage *particles_storage = nullptr;
inline RendererTextureStorage *texture_storage = nullptr;
inline RendererUtilities *utilities = nullptr;

} // namespace RenderingServerGlobals
