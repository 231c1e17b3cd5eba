#include "platform/ui/Application.h"

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    return app.run();
}
