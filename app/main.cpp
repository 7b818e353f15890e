/*
 * Hands the Qt runner a factory building Form2 on its platform.
 */
#include "drill/form2.h"
#include "qt/run.h"

#include <memory>

int main(int argc, char** argv) {
  return qtrt::Run(argc, argv, [](runtime::Platform& platform) {
    return std::make_unique<drill::Form2>(platform);
  });
}
