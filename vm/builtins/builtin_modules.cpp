// The modules compiled into the program, registered before the program entry runs. Every
// descriptor is registered from this one file so that their order is fixed: a module comes
// after the modules it uses.
#include "browser/browser.h"
#include "modules/arithmetic/math.h"
#include "modules/canvas/canvas_module.h"
#include "modules/system/foreign_module.h"
#include "modules/system/java_module.h"
#include "vm/builtins/builtin_shims.h"
#include "vm/engine_module_hooks.h"
#include "vm/web_module_hooks.h"
#include "vm/widget_module_hooks.h"

// Builds one static table that pairs compiled module images with their start-up and shutdown
// functions, then hands the VM a pointer to each entry during static initialization. Modules with
// nothing to set up share a trivial pair, and the others go through small adapters. All entries
// point to the same three shim tables. A new module needs an image declaration here and a table
// entry placed after those of the modules it uses.
#define RY_BUILTIN_IMAGE(Name)                                                                     \
    extern const uint8_t kRy##Name##Image[];                                                       \
    extern const size_t kRy##Name##ImageSize;
// Builtin, for example, declares kRyBuiltinImage and kRyBuiltinImageSize. The array is declared
// without a bound, so sizeof cannot give its length and the size has to come as a symbol of its
// own.
RY_BUILTIN_IMAGE(Builtin)
RY_BUILTIN_IMAGE(Arithmetic)
RY_BUILTIN_IMAGE(Logic)
RY_BUILTIN_IMAGE(Math)
RY_BUILTIN_IMAGE(MathFoundation)
RY_BUILTIN_IMAGE(Bitwise)
RY_BUILTIN_IMAGE(String)
RY_BUILTIN_IMAGE(Assert)
RY_BUILTIN_IMAGE(Char)
RY_BUILTIN_IMAGE(Codeunit)
RY_BUILTIN_IMAGE(Date)
RY_BUILTIN_IMAGE(Byte)
RY_BUILTIN_IMAGE(Binary)
RY_BUILTIN_IMAGE(List)
RY_BUILTIN_IMAGE(Array)
RY_BUILTIN_IMAGE(Sort)
RY_BUILTIN_IMAGE(Type)
RY_BUILTIN_IMAGE(TypeConvert)
RY_BUILTIN_IMAGE(File)
RY_BUILTIN_IMAGE(Foreign)
RY_BUILTIN_IMAGE(Java)
RY_BUILTIN_IMAGE(Stream)
RY_BUILTIN_IMAGE(System)
RY_BUILTIN_IMAGE(UnitTestImpl)
RY_BUILTIN_IMAGE(UnitTest)
RY_BUILTIN_IMAGE(Canvas)
RY_BUILTIN_IMAGE(Engine)
RY_BUILTIN_IMAGE(Widget)
RY_BUILTIN_IMAGE(JavaScript)
RY_BUILTIN_IMAGE(Browser)
#undef RY_BUILTIN_IMAGE

namespace
{

// Reports success without doing anything, so that table entries without set-up work still carry a
// callable initializer.
bool Trivial(void)
{
    return true;
}

void TrivialFinalizer(RyScriptModuleRef) {}

// Adapts a finalizer called without arguments to the descriptor's signature, which passes the
// module; the module is not needed because the state belongs to the library behind it. The
// adapters below do the same.
void MathFinalizer(RyScriptModuleRef)
{
    RyMathModuleFinalize();
}

void ForeignFinalizer(RyScriptModuleRef)
{
    RyForeignModuleFinalize();
}

void JavaFinalizer(RyScriptModuleRef)
{
    RyJavaModuleFinalize();
}

void CanvasFinalizer(RyScriptModuleRef)
{
    RyCanvasModuleFinalize();
}

void EngineFinalizer(RyScriptModuleRef)
{
    RyScriptEngineModuleFinalize();
}

void WidgetFinalizer(RyScriptModuleRef)
{
    RyScriptWidgetModuleFinalize();
}

// Passes the library's answer on, so a failed start-up is reported to whoever runs the
// initializer.
bool BrowserInitializer(void)
{
    return RyBrowserLibraryInitialize();
}

void BrowserFinalizer(RyScriptModuleRef)
{
    RyBrowserLibraryFinalize();
}

// The values are positional and must follow the field order of RyBuiltinModule. The two leading
// fields start out null, and the last three are the shim tables common to all modules.
RyBuiltinModule Descriptor(const uint8_t *image, size_t size, bool (*initializer)(void),
                           void (*finalizer)(RyScriptModuleRef))
{
    return {nullptr,
            nullptr,
            image,
            size,
            initializer,
            finalizer,
            kRyBuiltinShims,
            kRyBuiltinBinaryShims,
            kRyBuiltinShapedShims};
}

// Not const, since registration takes a plain pointer to each entry. Descriptor is an ordinary
// function, so this table may be filled at run time during static initialization; the image sizes
// it reads come from other translation units and must therefore be constants there, not values
// computed at start-up. An initializer and finalizer that belong together must stay in the same
// row.
RyBuiltinModule s_modules[] = {
    Descriptor(kRyBuiltinImage, kRyBuiltinImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyArithmeticImage, kRyArithmeticImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyLogicImage, kRyLogicImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyMathImage, kRyMathImageSize, RyMathModuleInitialize, MathFinalizer),
    Descriptor(kRyMathFoundationImage, kRyMathFoundationImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyBitwiseImage, kRyBitwiseImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyStringImage, kRyStringImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyAssertImage, kRyAssertImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyCharImage, kRyCharImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyCodeunitImage, kRyCodeunitImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyDateImage, kRyDateImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyByteImage, kRyByteImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyBinaryImage, kRyBinaryImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyListImage, kRyListImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyArrayImage, kRyArrayImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRySortImage, kRySortImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyTypeImage, kRyTypeImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyTypeConvertImage, kRyTypeConvertImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyFileImage, kRyFileImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyForeignImage, kRyForeignImageSize, RyForeignModuleInitialize, ForeignFinalizer),
    Descriptor(kRyJavaImage, kRyJavaImageSize, RyJavaModuleInitialize, JavaFinalizer),
    Descriptor(kRyStreamImage, kRyStreamImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRySystemImage, kRySystemImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyUnitTestImplImage, kRyUnitTestImplImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyUnitTestImage, kRyUnitTestImageSize, Trivial, TrivialFinalizer),
    Descriptor(kRyCanvasImage, kRyCanvasImageSize, RyCanvasModuleInitialize, CanvasFinalizer),
    Descriptor(kRyEngineImage, kRyEngineImageSize, RyScriptEngineModuleInitialize, EngineFinalizer),
    Descriptor(kRyWidgetImage, kRyWidgetImageSize, RyScriptWidgetModuleInitialize, WidgetFinalizer),
    Descriptor(kRyJavaScriptImage, kRyJavaScriptImageSize, RyScriptJavaScriptModuleInitialize,
               TrivialFinalizer),
    Descriptor(kRyBrowserImage, kRyBrowserImageSize, BrowserInitializer, BrowserFinalizer),
};

// Exists only for its constructor, which runs the registration as a side effect of defining an
// object.
struct Registration
{
    Registration()
    {
        // The reference matters: a copy would register the address of a loop variable that is gone
        // after the pass, while the array entries live as long as the program.
        for (RyBuiltinModule &module : s_modules)
            RyScriptRegisterBuiltinModule(&module);
    }
};

// Must stay below s_modules. Objects in one translation unit are initialized in order of
// definition, so placed above it this could register entries that are not filled in yet.
Registration s_registration;

} // namespace
