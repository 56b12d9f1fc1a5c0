// The game's entry point. Start-up grows here as the engine's parts come in.
int main(int, char**)
{
    return 0;
}
