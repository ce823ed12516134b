// RendererMaterialStorage: the back-end interface that keeps shaders, materials and global shader parameters.
#pragma once

// Its operations come with the calls that use them; the back ends already own one instance.
class RendererMaterialStorage {
public:
	virtual ~RendererMaterialStorage() = default;
};
