#include "language/system_errors.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "language/language.h"
#include "language/translate.h"

namespace kova {

namespace {

struct ErrorWords {
    int error;
    const char* words;
};

// In the words of the C library's own catalogues, so that they read as the system's.
constexpr ErrorWords kErrors[] = {
    {ENOENT, N_("No existe el archivo o el directorio")},
    {EACCES, N_("Permiso denegado")},
    {EPERM, N_("Operación no permitida")},
    {EISDIR, N_("Es un directorio")},
    {ENOTDIR, N_("No es un directorio")},
    {ENOSPC, N_("No queda espacio en el dispositivo")},
    {EDQUOT, N_("Se ha excedido la cuota de disco")},
    {EROFS, N_("Sistema de archivos de solo lectura")},
    {ELOOP, N_("Demasiados niveles de enlaces simbólicos")},
    {EEXIST, N_("El archivo ya existe")},
    {ENAMETOOLONG, N_("Nombre de archivo demasiado largo")},
    {EIO, N_("Error de entrada/salida")},
    {EFBIG, N_("Archivo demasiado grande")},
    {EMFILE, N_("Demasiados archivos abiertos")},
    {ENFILE, N_("Demasiados archivos abiertos en el sistema")},
    {ENOMEM, N_("No se puede asignar memoria")},
    {EBUSY, N_("Dispositivo o recurso ocupado")},
    {ENXIO, N_("No existe el dispositivo o la dirección")},
    {EPIPE, N_("Tubería rota")},
    {EINVAL, N_("Argumento no válido")},
};

}  // namespace

std::string systemErrorText(int error) {
    for (const ErrorWords& known : kErrors)
        if (known.error == error) return tr(known.words);
#if defined(__GLIBC__)
    // The library's English words, whatever its locale: under English they are the words; in
    // another language, the error's name says as much without a sentence in English.
    if (const char* name = strerrorname_np(error); name && currentLanguage() != Language::English)
        // TRANSLATORS: a failure of the system that the program does not word itself, by its
        // name (EPROTO, ETIMEDOUT).
        return fill(tr("Error del sistema %s"), {name});
    if (const char* words = strerrordesc_np(error)) return words;
#endif
    if (currentLanguage() == Language::English) return std::strerror(error);
    return fill(tr("Error del sistema %s"), {std::to_string(error)});
}

}  // namespace kova
