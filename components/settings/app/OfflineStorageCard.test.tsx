import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { DialogHost } from "@/components/ui/dialog-host";
import { DESKTOP_API, enterDesktop, resetWorld, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { readOfflineUsage } from "@/lib/offline";
import { OfflineStorageCard } from "./OfflineStorageCard";

vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  enterDesktop();
  signIn();
});

function serveManifest() {
  service.use(
    http.get(`${DESKTOP_API}/backup/manifest`, () => HttpResponse.json({ files: [{ url: "/facturi/1/pdf", name: "Factura FCT-0041.pdf" }], data_endpoints: ["/clienti"] })),
    http.get(`${DESKTOP_API}/facturi/1/pdf`, () => new HttpResponse(new Uint8Array(2048), { headers: { "Content-Type": "application/pdf" } })),
    http.get(`${DESKTOP_API}/clienti`, () => HttpResponse.json({ items: [{ id: 1, name: "Alfa" }], count: 1 })),
  );
}

describe("the offline storage card", () => {
  it("keeps the backup button off until storing on the device is on", async () => {
    renderPage(<OfflineStorageCard />);
    expect(await screen.findByRole("button", { name: "Descarcă tot" })).toBeDisabled();
    expect(screen.getByRole("switch", { name: "Păstrează și fișierele (PDF)" })).toBeDisabled();
  });

  it("backs the company up into the device store, tells the summary, and the clear buttons empty it", async () => {
    serveManifest();
    setOfflineMode(true);
    renderPage(
      <>
        <OfflineStorageCard />
        <DialogHost />
      </>,
    );
    await userEvent.click(await screen.findByRole("button", { name: "Descarcă tot" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith(expect.stringMatching(/^Backup complet: 1 fișiere · \d+ KB$/)));
    expect(await screen.findByTestId("backup-summary")).toHaveTextContent(/^Ultima copie: .+ · 1 fișiere · \d+ KB$/);
    expect(screen.getByText("Copie locală disponibilă offline")).toBeInTheDocument();
    expect((await readOfflineUsage()).fileCount).toBe(2);

    await userEvent.click(screen.getByRole("button", { name: "Șterge tot" }));
    expect(await screen.findByText("Sigur ștergi toate datele offline? Datele se vor reîncărca la următoarea conectare.")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Confirmă" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Șters."));
    expect(screen.queryByTestId("backup-summary")).toBeNull();
    expect((await readOfflineUsage()).fileCount).toBe(0);
  });

  it("leaves no running mark after a failed backup", async () => {
    service.use(http.get(`${DESKTOP_API}/backup/manifest`, () => HttpResponse.json({ detail: "x" }, { status: 500 })));
    setOfflineMode(true);
    renderPage(<OfflineStorageCard />);
    await userEvent.click(await screen.findByRole("button", { name: "Descarcă tot" }));
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Backup-ul a eșuat. Verifică conexiunea și încearcă din nou."));
    expect(screen.getByRole("button", { name: "Descarcă tot" })).toBeEnabled();
  });
});
