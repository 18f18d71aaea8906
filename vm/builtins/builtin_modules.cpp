// The modules compiled into the program, registered before the program entry runs. Both
// descriptors are registered from this one file so that their order is fixed.
#include "vm/builtins/builtin_shims.h"

extern const uint8_t kRyBuiltinImage[];
extern const size_t kRyBuiltinImageSize;
extern const uint8_t kRyArithmeticImage[];
extern const size_t kRyArithmeticImageSize;

namespace
{

bool Trivial(void)
{
    return true;
}

void TrivialFinalizer(RyScriptModuleRef) {}

RyBuiltinModule s_builtin = {nullptr, nullptr,          kRyBuiltinImage, kRyBuiltinImageSize,
                             Trivial, TrivialFinalizer, kRyBuiltinShims, kRyBuiltinBinaryShims};
RyBuiltinModule s_arithmetic = {
    nullptr, nullptr,          kRyArithmeticImage, kRyArithmeticImageSize,
    Trivial, TrivialFinalizer, kRyBuiltinShims,    kRyBuiltinBinaryShims};

struct Registration
{
    Registration()
    {
        RyScriptRegisterBuiltinModule(&s_builtin);
        RyScriptRegisterBuiltinModule(&s_arithmetic);
    }
};

Registration s_registration;

} // namespace
