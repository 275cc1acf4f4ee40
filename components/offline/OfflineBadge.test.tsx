import { act, render, screen, waitFor } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { bob, DESKTOP_API, enterDesktop, firmaA, firmaB, resetWorld, setBrowserOnline, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { useAuthStore } from "@/lib/auth/store";
import { enqueueOutbox } from "@/lib/offline/outbox";
import { OfflineBadge } from "./OfflineBadge";

const server = startTestService();

beforeEach(async () => {
  await resetWorld();
  enterDesktop();
  signIn();
  setOfflineMode(true);
});

const queue = (path: string) => enqueueOutbox({ id: path, tempId: path, method: "POST", path, body: {}, createdAt: 1 });

describe("offline badge", () => {
  it("shows Offline while the browser is offline, with the writes waiting", async () => {
    setBrowserOnline(false);
    render(<OfflineBadge />);
    expect(await screen.findByRole("status")).toHaveTextContent(/^Offline$/);
    await act(async () => {
      await queue("/a");
      await queue("/b");
    });
    await waitFor(() => expect(screen.getByRole("status")).toHaveTextContent("Offline · 2 în așteptare"));
  });

  it("shows Se sincronizează online while writes wait, replays on reconnection and hides when done", async () => {
    await queue("/a");
    server.use(http.post(`${DESKTOP_API}/a`, () => HttpResponse.json({}, { status: 503 })));
    setBrowserOnline(false);
    render(<OfflineBadge />);
    await waitFor(() => expect(screen.getByRole("status")).toHaveTextContent("Offline · 1 în așteptare"));
    vi.restoreAllMocks();
    act(() => {
      window.dispatchEvent(new Event("online"));
    });
    await waitFor(() => expect(screen.getByRole("status")).toHaveTextContent("Se sincronizează · 1 în așteptare"));
    server.use(http.post(`${DESKTOP_API}/a`, () => HttpResponse.json({})));
    act(() => {
      window.dispatchEvent(new Event("online"));
    });
    await waitFor(() => expect(screen.queryByRole("status")).toBeNull());
  });

  it("counts only the selected company's writes, of the signed-in user, across a switch", async () => {
    // Six of the first company's writes wait, and one of another user's.
    for (let i = 1; i <= 6; i += 1) await queue(`/a${i}`);
    await enqueueOutbox({ id: "bob", tempId: "bob", method: "POST", path: "/b", body: {}, createdAt: 1, userId: String(bob.id), companyId: String(firmaB.id) });
    render(<OfflineBadge />);
    await waitFor(() => expect(screen.getByRole("status")).toHaveTextContent("Se sincronizează · 6 în așteptare"));
    act(() => useAuthStore.setState({ selectedCompanyId: firmaB.id }));
    await waitFor(() => expect(screen.queryByRole("status")).toBeNull());
    setBrowserOnline(false);
    act(() => {
      window.dispatchEvent(new Event("offline"));
    });
    expect(await screen.findByRole("status")).toHaveTextContent(/^Offline$/);
    await act(async () => {
      await queue("/b1");
    });
    await waitFor(() => expect(screen.getByRole("status")).toHaveTextContent("Offline · 1 în așteptare"));
    act(() => useAuthStore.setState({ selectedCompanyId: firmaA.id }));
    await waitFor(() => expect(screen.getByRole("status")).toHaveTextContent("Offline · 6 în așteptare"));
  });

  it("stays hidden with store on device off or outside the desktop program", async () => {
    setBrowserOnline(false);
    setOfflineMode(false);
    const { unmount } = render(<OfflineBadge />);
    await act(async () => undefined);
    expect(screen.queryByRole("status")).toBeNull();
    unmount();
    setOfflineMode(true);
    await resetWorld();
    setOfflineMode(true);
    setBrowserOnline(false);
    render(<OfflineBadge />);
    await act(async () => undefined);
    expect(screen.queryByRole("status")).toBeNull();
  });
});
