// The smallest SDL2 program that shows a line of Chinese text, then exits.
// Headless (the default): dummy video driver, a software renderer into a
// 1080 x 1920 surface. With "window": a 540 x 960 window and the
// accelerated renderer with vsync, as the game opens them. The CJK font
// opened at a known face, one line drawn and presented; it then prints
// when the frame was presented on the steady clock (CLOCK_MONOTONIC), as
// the game's --exit-after-first-screen does, so both are timed to the
// frame rather than to their exit.
// Usage: ref_minimal_cjk FONT_PATH FACE_INDEX [window]
#include <SDL.h>
#include <SDL_ttf.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FONT_PATH FACE_INDEX [window]\n", argv[0]);
    return 2;
  }
  const bool window = argc > 3 && std::strcmp(argv[3], "window") == 0;
  if (!window) setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
  SDL_Surface* target = nullptr;
  SDL_Window* win = nullptr;
  SDL_Renderer* r = nullptr;
  if (window) {
    win = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  } else {
    target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  }
  TTF_Font* font = TTF_OpenFontIndex(argv[1], 48, std::atol(argv[2]));
  if (!r || !font) return 1;
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "高考倒计时 100 天", SDL_Color{255, 255, 255, 255});
  SDL_Texture* tex = text ? SDL_CreateTextureFromSurface(r, text) : nullptr;
  if (!tex) return 1;
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_Rect dst{window ? 50 : 100, window ? 450 : 900, text->w, text->h};
  SDL_RenderCopy(r, tex, nullptr, &dst);
  SDL_RenderPresent(r);
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("presented at steady %lld ns\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  std::fflush(stdout);
  SDL_DestroyTexture(tex);
  SDL_FreeSurface(text);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(r);
  if (target) SDL_FreeSurface(target);
  if (win) SDL_DestroyWindow(win);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
