// The rendering tests run with SDL's video subsystem up but no display: the dummy driver is chosen
// before SDL_Init, unless the caller already chose one.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  int result = RUN_ALL_TESTS();
  SDL_Quit();
  return result;
}
