import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it } from "vitest";
import { installFakeShell, type FakeShell } from "@/lib/desktop/fake-bridge";
import { DownloadAppPage } from "./DownloadAppPage";

let shell: FakeShell | undefined;
afterEach(() => shell?.uninstall());

describe("the update page inside the desktop program", () => {
  it("checks at once, downloads with its percentage, installs and offers the restart", async () => {
    let release: () => void = () => undefined;
    const downloaded = new Promise<void>((resolve) => (release = resolve));
    shell = installFakeShell({
      commands: {
        "plugin:app|version": "1.3.2",
        "plugin:updater|check": { rid: 4, version: "1.4.0", currentVersion: "1.3.2", body: "Corecturi." },
        "plugin:updater|download_and_install": async (args: Record<string, unknown>) => {
          const channel = (args.onEvent as Record<string, number>).__LOM_CHANNEL__;
          shell!.send(channel, { event: "Started", data: { contentLength: 400 } });
          shell!.send(channel, { event: "Progress", data: { chunkLength: 100 } });
          await downloaded;
          shell!.send(channel, { event: "Finished" });
          return null;
        },
        "plugin:process|restart": null,
      },
    });
    render(<DownloadAppPage />);
    expect(await screen.findByText("Versiune nouă: 1.4.0")).toBeInTheDocument();
    expect(screen.getByText("Rulezi aplicația desktop · versiunea 1.3.2")).toBeInTheDocument();
    expect(screen.getByText("Corecturi.")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Descarcă și instalează" }));
    expect(await screen.findByText("Se descarcă… 25%")).toBeInTheDocument();
    expect(screen.getByRole("progressbar")).toHaveAttribute("aria-valuenow", "25");
    release();
    expect(await screen.findByText("Actualizare instalată ✓")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Repornește pentru a aplica" }));
    await waitFor(() => expect(shell!.calls.some((c) => c.command === "plugin:process|restart")).toBe(true));
  });

  it("shows the error line with its details and the button again when the check fails", async () => {
    shell = installFakeShell({
      commands: {
        "plugin:app|version": "1.3.2",
        "plugin:updater|check": () => {
          throw "manifest indisponibil";
        },
      },
    });
    render(<DownloadAppPage />);
    expect(await screen.findByText("Nu am putut verifica acum. Încearcă din nou.")).toBeInTheDocument();
    expect(screen.getByText("Detalii: manifest indisponibil")).toBeInTheDocument();
    shell.answer("plugin:updater|check", null);
    await userEvent.click(screen.getByRole("button", { name: "Verifică actualizări" }));
    expect(await screen.findByText("Ești la zi ✓")).toBeInTheDocument();
  });

  it("shows why a refused install failed, and the button again", async () => {
    const why =
      "the update could not be installed: the update package's program `lom-desktop` is not marked executable and could not start, nothing was changed";
    shell = installFakeShell({
      commands: {
        "plugin:app|version": "1.3.2",
        "plugin:updater|check": { rid: 4, version: "1.4.0", currentVersion: "1.3.2" },
        "plugin:updater|download_and_install": () => {
          throw why;
        },
      },
    });
    render(<DownloadAppPage />);
    await userEvent.click(await screen.findByRole("button", { name: "Descarcă și instalează" }));
    // It was checked: the install is what failed.
    expect(await screen.findByText("Instalarea actualizării a eșuat.")).toBeInTheDocument();
    expect(screen.queryByText("Nu am putut verifica acum. Încearcă din nou.")).not.toBeInTheDocument();
    expect(screen.getByText(`Detalii: ${why}`)).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Verifică actualizări" })).toBeEnabled();
  });
});
