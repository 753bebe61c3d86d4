// The smallest SDL2 program that shows a line of Chinese text: dummy video
// driver, a software renderer into a 1080 x 1920 surface, the CJK font
// opened at a known face, one line drawn and presented, then exit.
// Usage: ref_minimal_cjk FONT_PATH FACE_INDEX
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FONT_PATH FACE_INDEX\n", argv[0]);
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  TTF_Font* font = TTF_OpenFontIndex(argv[1], 48, std::atol(argv[2]));
  if (!r || !font) return 1;
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "高考倒计时 100 天", SDL_Color{255, 255, 255, 255});
  SDL_Texture* tex = text ? SDL_CreateTextureFromSurface(r, text) : nullptr;
  if (!tex) return 1;
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_Rect dst{100, 900, text->w, text->h};
  SDL_RenderCopy(r, tex, nullptr, &dst);
  SDL_RenderPresent(r);
  SDL_DestroyTexture(tex);
  SDL_FreeSurface(text);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
