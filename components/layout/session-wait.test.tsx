import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { NATIVE_REFRESH_KEY } from "@/lib/api/native-refresh-token";
import { BROWSER_API, DESKTOP_API, alice, enterDesktop, firmaA, resetWorld, startTestService } from "@/lib/api/testing";
import { ApiAuthBridge } from "@/lib/auth/ApiAuthBridge";
import { AuthBootstrap } from "@/lib/auth/AuthBootstrap";
import { resetRestoreState } from "@/lib/auth/restore-session";
import { SESSION_HINT_KEY } from "@/lib/auth/session-hint";
import { loadSessionSnapshot, saveSessionSnapshot } from "@/lib/auth/snapshot";
import { useAuthStore } from "@/lib/auth/store";
import { NO_CONNECTION_TEXT, NO_CONNECTION_TITLE, SessionWait, SnapshotNotice } from "./session-wait";

vi.mock("next/navigation", () => ({ usePathname: () => "/facturi/" }));

const server = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetRestoreState();
  localStorage.setItem(SESSION_HINT_KEY, "1");
});

describe("the page while the session waits for the service", () => {
  it("shows the no-connection state with a retry after a 503 of the renewal, and the page once the retry renews", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    let healed = false;
    server.use(
      http.post(`${BROWSER_API}/auth/refresh`, () => (healed ? HttpResponse.json({ access_token: "a1" }) : HttpResponse.json({ detail: "mentenanță" }, { status: 503 }))),
      http.get(`${BROWSER_API}/auth/me`, () => HttpResponse.json({ user: alice, companies: [firmaA], selected_company_id: 1 })),
    );
    render(
      <ApiAuthBridge>
        <AuthBootstrap>
          <SessionWait loading={<p>Se încarcă</p>} />
        </AuthBootstrap>
      </ApiAuthBridge>,
    );
    expect(screen.getByText("Se încarcă")).toBeInTheDocument();
    expect(await screen.findByRole("heading", { name: NO_CONNECTION_TITLE })).toBeInTheDocument();
    expect(screen.getByText(NO_CONNECTION_TEXT)).toBeInTheDocument();
    expect(useAuthStore.getState().isHydrated).toBe(false);

    healed = true;
    fireEvent.click(screen.getByRole("button", { name: "Încearcă din nou" }));
    await waitFor(() => expect(useAuthStore.getState()).toMatchObject({ user: alice, accessToken: "a1", isHydrated: true }));
    expect(screen.queryByRole("heading", { name: NO_CONNECTION_TITLE })).toBeNull();
  });
});

describe("the line over the pages while the session runs from the snapshot", () => {
  const at = new Date(2026, 11, 18, 16, 5).getTime();

  it.each([
    ["a snapshot with its time", at, "Date de pe acest dispozitiv, din 18.12.2026, 16:05; reîncercăm conectarea la serviciu."],
    ["a snapshot saved before it kept one", undefined, "Date de pe acest dispozitiv; reîncercăm conectarea la serviciu."],
  ])("says the data is from this device for %s, keeps the snapshot's time, and goes once the session is renewed", async (_what, savedAt, text) => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    enterDesktop();
    saveSessionSnapshot({ user: alice, companies: [firmaA], selectedCompanyId: 1, ...(savedAt === undefined ? {} : { savedAt }) });
    localStorage.setItem(NATIVE_REFRESH_KEY, "r-1");
    let healed = false;
    server.use(
      http.post(`${DESKTOP_API}/auth/refresh`, () => (healed ? HttpResponse.json({ access_token: "a1" }) : HttpResponse.json({ detail: "mentenanță" }, { status: 503 }))),
      http.get(`${DESKTOP_API}/auth/me`, () => HttpResponse.json({ user: alice, companies: [firmaA], selected_company_id: 1 })),
    );
    render(
      <ApiAuthBridge>
        <AuthBootstrap>
          <SnapshotNotice />
        </AuthBootstrap>
      </ApiAuthBridge>,
    );
    expect((await screen.findByRole("status")).textContent).toBe(text);
    // Running from it does not make the snapshot newer than what the service last vouched for.
    expect(loadSessionSnapshot()?.savedAt).toBe(savedAt);

    healed = true;
    await act(async () => {
      window.dispatchEvent(new Event("online"));
    });
    await waitFor(() => expect(useAuthStore.getState().accessToken).toBe("a1"));
    expect(screen.queryByRole("status")).toBeNull();
    expect(loadSessionSnapshot()?.savedAt).toBeGreaterThan(at);
  });
});
