// Real keys for a KWin Wayland session, through KWin's fake-input protocol (which KWin lets in
// with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1): each argument is one step, in order,
// press:N or release:N for the evdev key code N. Every step is in the compositor before the
// program ends.

#include "fake-input-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

static struct org_kde_kwin_fake_input* input;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

int main(int argc, char** argv) {
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "kwin_fake_input: cannot connect to the Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!input) {
        fprintf(stderr, "kwin_fake_input: the compositor offers no org_kde_kwin_fake_input version 4\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(input, "e2e", "end-to-end tests");
    for (int i = 1; i < argc; ++i) {
        unsigned code;
        if (sscanf(argv[i], "press:%u", &code) == 1 || sscanf(argv[i], "release:%u", &code) == 1) {
            org_kde_kwin_fake_input_keyboard_key(input, code, argv[i][0] == 'p');
        } else {
            fprintf(stderr, "kwin_fake_input: step %d, \"%s\": expected press:N or release:N\n", i, argv[i]);
            return 2;
        }
        wl_display_roundtrip(display);
    }
    wl_display_disconnect(display);
    return 0;
}
