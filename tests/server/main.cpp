// Console program: serves one scenario file until Enter is pressed, or, when
// it has no input (started in the background), until it is stopped.
// Usage: simserver <scenario-file>
#include "tests/server/sim_server.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "uso: simserver <arquivo-de-cenário>\n");
        return 2;
    }
    SimScenario scenario;
    std::string error;
    if (!LoadScenario(argv[1], scenario, error))
    {
        std::fprintf(stderr, "simserver: %s\n", error.c_str());
        return 2;
    }
    CSimServer server;
    if (!server.Start(scenario))
    {
        std::fprintf(stderr, "simserver: não foi possível escutar em %s:%u\n", scenario.address.c_str(),
                     unsigned(scenario.port));
        return 1;
    }
    std::printf("simserver: escutando em %s:%u\n", scenario.address.c_str(), unsigned(scenario.port));
    std::fflush(stdout);
    for (;;)
    {
        const int c = std::getchar();
        if (c == '\n')
            break;
        if (c == EOF)
            Sleep(INFINITE);
    }
    server.Stop();
    return 0;
}
