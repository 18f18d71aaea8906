// The Objective-C object bridge. This platform has no Objective-C runtime: the types exist so
// that modules referring to them load, object values hold no object, and the operations that
// would need the runtime answer failure.
#pragma once

#include "foundation/values/custom.h"

typedef RyCustomValueRef RyObjcObjectRef;

RY_API RyTypeInfoRef kRyObjcObjectTypeInfo;
RY_API RyTypeInfoRef kRyObjcIdTypeInfo;
RY_API RyTypeInfoRef kRyObjcRetainedIdTypeInfo;
RY_API RyTypeInfoRef kRyObjcAutoreleasedIdTypeInfo;

RY_API RyTypeInfoRef RyObjcObjectTypeInfo(void);
RY_API RyTypeInfoRef RyObjcIdTypeInfo(void);
RY_API RyTypeInfoRef RyObjcRetainedIdTypeInfo(void);
RY_API RyTypeInfoRef RyObjcAutoreleasedIdTypeInfo(void);

// The object pointer is not kept: the new value holds a null pointer.
RY_API [[nodiscard]] bool RyObjcObjectCreateWithId(void *object, RyObjcObjectRef &r_object);
RY_API [[nodiscard]] bool RyObjcObjectCreateWithRetainedId(void *object, RyObjcObjectRef &r_object);
RY_API [[nodiscard]] bool RyObjcObjectCreateWithAutoreleasedId(void *object,
                                                               RyObjcObjectRef &r_object);
RY_API void *RyObjcObjectGetId(RyObjcObjectRef object);
RY_API void *RyObjcObjectGetRetainedId(RyObjcObjectRef object);
RY_API void *RyObjcObjectGetAutoreleasedId(RyObjcObjectRef object);

// Delegates need the runtime: each answers false with no error pending.
RY_API [[nodiscard]] bool RyObjcCreateDelegate(RyStringRef protocol, RyArrayRef handlers,
                                               RyObjcObjectRef &r_delegate);
RY_API [[nodiscard]] bool RyObjcCreateDelegateWithContext(RyStringRef protocol, RyArrayRef handlers,
                                                          RyValueRef context,
                                                          RyObjcObjectRef &r_delegate);
RY_API [[nodiscard]] bool RyObjcCreateInformalDelegate(RyProperListRef protocol,
                                                       RyArrayRef handlers,
                                                       RyObjcObjectRef &r_delegate);
RY_API [[nodiscard]] bool RyObjcCreateInformalDelegateWithContext(RyProperListRef protocol,
                                                                  RyArrayRef handlers,
                                                                  RyValueRef context,
                                                                  RyObjcObjectRef &r_delegate);

// An object value holding a null pointer, or null when memory runs out.
RY_API RyObjcObjectRef RyObjcObjectCreateActionProxy(RyHandlerRef handler, RyValueRef context);
RY_API void *RyObjcObjectGetActionProxySelector(RyObjcObjectRef proxy);
