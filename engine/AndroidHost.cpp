// The publisher's activity as the host, reached through SDL's JNI bridge. Built for Android only; the
// desktop has DesktopHost.
#if defined(__ANDROID__)
#include <SDL_system.h>
#include <jni.h>

#include <string>
#include <vector>

#include "Host.h"

namespace engine {
namespace {

// Takes a Java exception the call raised: a missing method or a failing host stays the host's.
bool ClearedException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

class AndroidHost : public HostBackend {
  public:
    void Call(const std::string& method, const std::vector<std::string>& args) override {
        auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
        if (!env || !activity) return;
        jclass type = env->GetObjectClass(activity);
        std::string signature = "(";
        for (size_t i = 0; i < args.size(); ++i) signature += "Ljava/lang/String;";
        signature += ")V";
        jmethodID id = env->GetMethodID(type, method.c_str(), signature.c_str());
        if (!ClearedException(env) && id) {
            std::vector<jvalue> values(args.size());
            for (size_t i = 0; i < args.size(); ++i) values[i].l = env->NewStringUTF(args[i].c_str());
            env->CallVoidMethodA(activity, id, values.data());
            ClearedException(env);
            for (jvalue& v : values) env->DeleteLocalRef(v.l);
        }
        env->DeleteLocalRef(type);
        env->DeleteLocalRef(activity);
    }
};

std::string Utf(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(s, chars);
    return out;
}

}  // namespace

std::shared_ptr<HostBackend> MakeAndroidHost() {
    return std::make_shared<AndroidHost>();
}

}  // namespace engine

// The host's answers, from any of its threads: HostBridge.sendMessage(object, method, value).
extern "C" JNIEXPORT void JNICALL Java_com_claimdesk_HostBridge_sendMessage(JNIEnv* env, jclass,
                                                                            jstring object, jstring method,
                                                                            jstring value) {
    engine::Host::SendMessage(engine::Utf(env, object), engine::Utf(env, method), engine::Utf(env, value));
}
#endif
