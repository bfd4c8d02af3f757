#pragma once

// The bare programs' window for the start-up benchmarks: SDL with a
// double-buffered OpenGL 2.1 compatibility context (and a 16-bit depth
// buffer), centred, of the size given; closed with everything SDL opened.

#include <SDL.h>

class tBenchBareWindow
{
public:
    // False when SDL, the window or the context does not come.
    bool mOpen(int width, int height)
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        fWindow = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        if (fWindow == nullptr)
            return false;
        fContext = SDL_GL_CreateContext(fWindow);
        return fContext != nullptr;
    }
    void mSwap() { SDL_GL_SwapWindow(fWindow); }
    ~tBenchBareWindow()
    {
        if (fContext != nullptr)
            SDL_GL_DeleteContext(fContext);
        if (fWindow != nullptr)
            SDL_DestroyWindow(fWindow);
        SDL_Quit();
    }

private:
    SDL_Window* fWindow = nullptr;
    SDL_GLContext fContext = nullptr;
};
