#include "sharedglcontext.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// Why this file uses a function of Qt's that no public header declares:
//
// The web engine draws with OpenGL contexts that share with one global share
// context. Qt makes that context when the application object is created, but
// only if Qt::AA_ShareOpenGLContexts was set before. On a real display that
// loads the GL driver at every start (Mesa's llvmpipe without a GPU: libLLVM,
// a thread per core, some 60 MiB, and its shader cache written to the user's
// cache folder), though most runs never open a page. Without the context at
// all the web engine crashes on its first page.
//
// So the attribute is not set at start, and the context is made here, just
// before the browser module (and with it the web engine) is loaded. Qt has no
// public way to install the global share context once the application exists;
// QtGui exports qt_gl_set_global_share_context() for this, and the web engine
// itself calls it the same way when it is initialised late. The configure step
// (src/platform/CMakeLists.txt) checks on each build that QtGui still exports
// it; where it does not, the attribute is set before the application is made,
// the public way, and the driver is loaded at start.
#if RUVUD_HAVE_GL_SET_GLOBAL_SHARE_CONTEXT
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace {

QOpenGLContext* g_context = nullptr;

void destroy()
{
    if (QOpenGLContext::globalShareContext() == g_context)
        qt_gl_set_global_share_context(nullptr);
    delete g_context;
    g_context = nullptr;
}

} // namespace

namespace SharedGlContext {

bool madeLate()
{
    return true;
}

void prepare() { }

void create()
{
    if (g_context != nullptr || QOpenGLContext::globalShareContext() != nullptr)
        return;
    g_context = new QOpenGLContext;
    g_context->setFormat(QSurfaceFormat::defaultFormat());
    // Where OpenGL cannot be had (no display), the context stays invalid and
    // the web engine draws in software, as it does with the attribute set.
    g_context->create();
    qt_gl_set_global_share_context(g_context);
    // Qt's own OpenGL widgets read the attribute to keep their resources when
    // they move to another window. Qt warns that it should have been set
    // before the application was made; here that is the point, so the
    // warning is left out.
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type == QtWarningMsg
                && message.startsWith(QLatin1String("Attribute Qt::AA_ShareOpenGLContexts")))
                return;
            if (previous != nullptr)
                previous(type, context, message);
        });
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(previous);
    // Post routines run before the application's windowing ends, after the
    // web engine's own (registered later), in reverse order.
    qAddPostRoutine(destroy);
}

} // namespace SharedGlContext

#else

namespace SharedGlContext {

bool madeLate()
{
    return false;
}

void prepare()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void create() { }

} // namespace SharedGlContext

#endif
