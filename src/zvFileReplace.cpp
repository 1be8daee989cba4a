// Replace over the working file in one streaming pass. (Placeholder bodies
// until the find options are available.)
#include "zvFile.h"

int64_t zvFile::Replace(zvView*, int64_t, int64_t, int64_t, int32_t, bool, int64_t, int64_t, int64_t,
                        const std::vector<int64_t>&, int64_t*, int32_t, FindOptions&, Undoable*, bool, bool*,
                        Abortable*, int64_t, int32_t, int64_t)
{
    return 0;
}
int64_t zvFile::ReplaceAll(zvView*, int64_t, int64_t, int64_t, int32_t, bool, int64_t*, int32_t, FindOptions&,
                           Undoable*, bool, bool*, Abortable*, int32_t, int64_t)
{
    return 0;
}
int64_t zvFile::ReplaceWide(zvView*, int64_t, int64_t, int64_t, int32_t, bool, int64_t, int64_t, int64_t,
                            const std::vector<int64_t>&, int64_t*, int32_t, FindOptions&, Undoable*, bool, bool*,
                            Abortable*, int64_t, int32_t, int64_t)
{
    return 0;
}
int64_t zvFile::ReplaceNarrow(zvView*, int64_t, int64_t, int64_t, int32_t, bool, int64_t, int64_t, int64_t,
                              const std::vector<int64_t>&, int64_t*, int32_t, FindOptions&, Undoable*, bool, bool*,
                              Abortable*, int64_t, int32_t, int64_t)
{
    return 0;
}
