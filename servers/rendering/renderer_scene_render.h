// RendererSceneRender: the back-end interface that draws 3D scenes for the scene culler.
#pragma once

// Its operations come with the scene culler's drawing; the back ends already own one instance.
class RendererSceneRender {
public:
	virtual ~RendererSceneRender() = default;
};
