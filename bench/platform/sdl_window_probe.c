/* The start-up benchmark's baseline: SDL2's dummy video driver brings up one window, then the program exits. */
#include <SDL.h>

int main(int argc, char **argv) {
	(void)argc;
	(void)argv;
	SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
	if (SDL_Init(SDL_INIT_VIDEO) != 0) {
		return 1;
	}
	SDL_Window *window = SDL_CreateWindow("probe", 0, 0, 1152, 648, 0);
	if (window == NULL) {
		SDL_Quit();
		return 1;
	}
	SDL_DestroyWindow(window);
	SDL_Quit();
	return 0;
}
