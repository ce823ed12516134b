// CanvasTexture: channels, shading settings and filter modes, each change announced once.
#include "scene/main/canvas_texture.h"

#include "core/object/callable_mp.h"
#include "tests/scene/main/canvas_item_test_support.h"
#include "tests/test_support/report_capture.h"

#include <cmath>

namespace {

class CanvasTextureTestDiffuse : public Texture2D {
	ZMCLASS(CanvasTextureTestDiffuse, Texture2D);

public:
	int get_width() const override { return 64; }
	int get_height() const override { return 32; }
	bool has_alpha() const override { return true; }

protected:
	static void _bind_methods() {}
};

class CanvasTextureTest : public CanvasTreeFixture {
protected:
	Ref<CanvasTexture> texture;
	CanvasSignalCounter *changed = nullptr;

	void SetUp() override {
		CanvasTreeFixture::SetUp();
		texture = Ref<CanvasTexture>(memnew<CanvasTexture>());
		changed = memnew<CanvasSignalCounter>();
		texture->connect_changed(callable_mp(changed, &CanvasSignalCounter::count_one));
	}
	void TearDown() override {
		texture.unref();
		memdelete(changed);
		CanvasTreeFixture::TearDown();
	}
};

TEST_F(CanvasTextureTest, SizeAndAlphaComeFromTheDiffuseChannel) {
	EXPECT_EQ(texture->get_size(), Vector2(1, 1));
	EXPECT_FALSE(texture->has_alpha());
	EXPECT_FALSE(texture->is_pixel_opaque(0, 0));
	EXPECT_EQ(texture->get_class_for_saving(), "Texture2D");
	const Ref<Texture2D> diffuse(memnew<CanvasTextureTestDiffuse>());
	texture->set_diffuse_texture(diffuse);
	EXPECT_EQ(texture->get_size(), Vector2(64, 32));
	EXPECT_TRUE(texture->has_alpha());
	texture->set_diffuse_texture(Ref<Texture2D>());
	EXPECT_EQ(texture->get_width(), 1);
	EXPECT_EQ(changed->count, 2);
}

TEST_F(CanvasTextureTest, EachRealChangeEmitsOnceAndRepeatsAreSilent) {
	const Ref<Texture2D> normal(memnew<CanvasTextureTestDiffuse>());
	struct ChangeCase {
		const char *label;
		std::function<void()> action;
		int emitted;
	};
	const ChangeCase cases[] = {
		{ "normal set", [&] { texture->set_normal_texture(normal); }, 1 },
		{ "normal again", [&] { texture->set_normal_texture(normal); }, 0 },
		{ "empty specular cleared", [&] { texture->set_specular_texture(Ref<Texture2D>()); }, 0 },
		{ "same colour", [&] { texture->set_specular_color(Color(1, 1, 1, 1)); }, 0 },
		{ "new colour", [&] { texture->set_specular_color(Color(1, 0, 0, 1)); }, 1 },
		{ "NaN colour", [&] { texture->set_specular_color(Color(NAN, 0, 0, 1)); }, 1 },
		{ "NaN colour again", [&] { texture->set_specular_color(Color(NAN, 0, 0, 1)); }, 1 },
		{ "shininess", [&] { texture->set_specular_shininess(0.5f); }, 1 },
		{ "filter", [&] { texture->set_texture_filter(CanvasItem::TEXTURE_FILTER_NEAREST); }, 1 },
		{ "filter again", [&] { texture->set_texture_filter(CanvasItem::TEXTURE_FILTER_NEAREST); }, 0 },
		{ "repeat", [&] { texture->set_texture_repeat(CanvasItem::TEXTURE_REPEAT_MIRROR); }, 1 },
	};
	for (const ChangeCase &change : cases) {
		const int before = changed->count;
		change.action();
		EXPECT_EQ(changed->count - before, change.emitted) << change.label;
	}
}

TEST_F(CanvasTextureTest, CanvasTexturesAndBadModesAreRefused) {
	const Ref<CanvasTexture> other(memnew<CanvasTexture>());
	struct RefusedCase {
		const char *label;
		std::function<void()> action;
		const char *error;
	};
	const RefusedCase cases[] = {
		{ "self as normal", [&] { texture->set_normal_texture(texture); },
				"Condition \"Object::cast_to<CanvasTexture>(p_normal.ptr()) != nullptr\" is true." },
		{ "other as diffuse", [&] { texture->set_diffuse_texture(other); },
				"Condition \"Object::cast_to<CanvasTexture>(p_diffuse.ptr()) != nullptr\" is true." },
		{ "filter above", [&] { texture->set_texture_filter(CanvasItem::TEXTURE_FILTER_MAX); },
				"Index p_filter = 7 is out of bounds (CanvasItem::TEXTURE_FILTER_MAX = 7)." },
		{ "repeat below", [&] { texture->set_texture_repeat(CanvasItem::TextureRepeat(-1)); },
				"Index p_repeat = -1 is out of bounds (CanvasItem::TEXTURE_REPEAT_MAX = 4)." },
	};
	for (const RefusedCase &refused : cases) {
		ReportCapture capture;
		refused.action();
		EXPECT_EQ(capture.only().error, refused.error) << refused.label;
	}
	EXPECT_TRUE(texture->get_normal_texture().is_null());
	EXPECT_EQ(texture->get_texture_filter(), CanvasItem::TEXTURE_FILTER_PARENT_NODE);
	EXPECT_EQ(changed->count, 0);
}

} // namespace
