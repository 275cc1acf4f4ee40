import { act, render, screen, waitFor } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { DESKTOP_API, enterDesktop, resetWorld, setBrowserOnline, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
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
