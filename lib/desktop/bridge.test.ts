import { afterEach, describe, expect, it, vi } from "vitest";
import { createChannel, invokeNative, invokeService, isDesktopShell, listenShellEvent } from "./bridge";
import { installFakeShell, type FakeShell } from "./fake-bridge";

let shell: FakeShell | null = null;
afterEach(() => {
  shell?.uninstall();
  shell = null;
});

describe("desktop bridge", () => {
  it("counts as the desktop program when either bridge object is present", () => {
    expect(isDesktopShell()).toBe(false);
    shell = installFakeShell({ internalsOnly: true });
    expect(isDesktopShell()).toBe(true);
    shell.uninstall();
    window.__LOM_SHELL__ = {};
    expect(isDesktopShell()).toBe(true);
    delete window.__LOM_SHELL__;
    expect(isDesktopShell()).toBe(false);
  });

  it("calls native commands by bare name and service commands as plugin:{service}|{command}", async () => {
    shell = installFakeShell({
      commands: { set_keep_awake: (args: Record<string, unknown>) => args.enabled, "plugin:app|version": "1.3.3" },
    });
    await expect(invokeNative("set_keep_awake", { enabled: true })).resolves.toBe(true);
    await expect(invokeService("app", "version")).resolves.toBe("1.3.3");
    expect(shell.calls.map((c) => c.command)).toEqual(["set_keep_awake", "plugin:app|version"]);
  });

  it("passes a shell refusal through as the rejection", async () => {
    shell = installFakeShell();
    await expect(invokeNative("pkcs11_sign", {})).rejects.toBe("Command pkcs11_sign not found");
  });

  it("fails outside the desktop program", async () => {
    await expect(invokeNative("set_keep_awake", { enabled: true })).rejects.toThrow();
  });

  it("hands a progress channel over as {__LOM_CHANNEL__: id} and delivers its messages", async () => {
    shell = installFakeShell({ commands: { "plugin:updater|download": null } });
    const onMessage = vi.fn();
    const channel = createChannel(onMessage);
    await invokeService("updater", "download", { onEvent: channel });
    expect(shell.calls[0].args).toEqual({ onEvent: { __LOM_CHANNEL__: channel.id } });
    shell.send(channel.id, { event: "Progress", data: { chunkLength: 10 } });
    expect(onMessage).toHaveBeenCalledWith({ event: "Progress", data: { chunkLength: 10 } });
  });

  it("registers a channel on window when the shell has no callback registry", () => {
    shell = installFakeShell({ withoutTransformCallback: true });
    const onMessage = vi.fn();
    const channel = createChannel(onMessage);
    (window as unknown as Record<string, (m: unknown) => void>)[`_${channel.id}`]("hello");
    expect(onMessage).toHaveBeenCalledWith("hello");
  });

  it("delivers shell events to a listener until it unsubscribes", async () => {
    shell = installFakeShell();
    const handler = vi.fn();
    const unlisten = await listenShellEvent("lom://focus-changed", handler);
    expect(shell.calls[0]).toMatchObject({ command: "plugin:event|listen", args: { event: "lom://focus-changed" } });
    shell.emit("lom://focus-changed", true);
    expect(handler).toHaveBeenCalledWith({ event: "lom://focus-changed", payload: true });
    unlisten();
    unlisten();
    await Promise.resolve();
    expect(shell.listenerCount("lom://focus-changed")).toBe(0);
    expect(shell.calls.filter((c) => c.command === "plugin:event|unlisten")).toHaveLength(1);
    shell.emit("lom://focus-changed", false);
    expect(handler).toHaveBeenCalledTimes(1);
  });
});
