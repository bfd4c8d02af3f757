# The log-in: its controller with the dialogs and the request worker, the
# account-creation dialog it opens, and the desktop's credential store (the
# Secret Service, through libsecret) that keeps the password of the last log-in.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
list(APPEND AppStore_SOURCES
  tKvdLogin.h tKvdLogin.cpp
  tCreateAccountModal.h tCreateAccountModal.cpp
  tCredentialStore.h tCredentialStore.cpp
  tSecretServiceCredentialStore.h tSecretServiceCredentialStore.cpp)
list(APPEND AppStore_DEPS AppSpine AppAccounts OstrelUserInterface OstrelUIModals
     OstrelSettings OstrelSystemInterface)
# Its headers only: the store opens the library when first made.
add_library(AppLibsecretHeaders INTERFACE)
target_include_directories(AppLibsecretHeaders SYSTEM INTERFACE ${LIBSECRET_INCLUDE_DIRS})
list(APPEND AppStore_SYSTEM_DEPS AppLibsecretHeaders)
