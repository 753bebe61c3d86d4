// The program: starts the game's root. The engine's App owns the frame loop.
int main(int argc, char** argv) { return 0; }
