// The images the runtime carries: the default boot splash and the default application icon.
#pragma once

template <typename T>
class Ref;
class Image;

// 800 × 600 RGBA, drawn when the project names no splash image or its image cannot be loaded.
Ref<Image> main_default_boot_splash();
// 128 × 128 RGBA, the window icon when neither the bundle nor the project provides one.
Ref<Image> main_default_application_icon();
// 1 × 1 RGBA, fully transparent: only the splash background colour shows.
Ref<Image> main_transparent_boot_image();
