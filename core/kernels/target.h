// A region of a path's file compiled for more instructions than the baseline, so that
// the generic loops and the path's steps become one function for that path. Only the
// functions defined inside the region get them: a path's file includes every header first,
// so that nothing the other paths share (and might take from this file at link time) is
// compiled for instructions another processor lacks.
#pragma once

#define MAMEDOT_PRAGMA(x) _Pragma(#x)
#if defined(__clang__)
#define MAMEDOT_TARGET_REGION(features) \
  MAMEDOT_PRAGMA(clang attribute push(__attribute__((target(features))), apply_to = function))
#define MAMEDOT_TARGET_REGION_END MAMEDOT_PRAGMA(clang attribute pop)
#else
#define MAMEDOT_TARGET_REGION(features) \
  MAMEDOT_PRAGMA(GCC push_options) MAMEDOT_PRAGMA(GCC target(features))
#define MAMEDOT_TARGET_REGION_END MAMEDOT_PRAGMA(GCC pop_options)
#endif
