// A library that stands where the program looks for one of its own: with TARVEL_FOREIGN_STAMP,
// one of another build of Tarvel, whose main() must never run; without, one that is not Tarvel's.
#include <QtGlobal>

#ifdef TARVEL_FOREIGN_STAMP
extern "C" {
Q_DECL_EXPORT extern const char tarvel_build[];
Q_DECL_EXPORT int tarvel_main(int *, char **);
}

const char tarvel_build[] = TARVEL_FOREIGN_STAMP;

int tarvel_main(int *, char **)
{
    return 99;
}
#else
Q_DECL_EXPORT int notTarvel()
{
    return 0;
}
#endif
