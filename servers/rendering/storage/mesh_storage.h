// RendererMeshStorage: the back-end interface that keeps meshes, multimeshes and skeletons.
#pragma once

// Its operations come with the calls that use them; the back ends already own one instance.
class RendererMeshStorage {
public:
	virtual ~RendererMeshStorage() = default;
};
