// RasterizerSceneDummy: the scene renderer that keeps nothing and draws nothing.
#pragma once

#include "servers/rendering/renderer_scene_render.h"

class RasterizerSceneDummy : public RendererSceneRender {};
