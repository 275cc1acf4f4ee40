import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, alice, firmaA, resetWorld, startTestService } from "@/lib/api/testing";
import { ApiAuthBridge } from "@/lib/auth/ApiAuthBridge";
import { AuthBootstrap } from "@/lib/auth/AuthBootstrap";
import { resetRestoreState } from "@/lib/auth/restore-session";
import { SESSION_HINT_KEY } from "@/lib/auth/session-hint";
import { useAuthStore } from "@/lib/auth/store";
import { NO_CONNECTION_TEXT, NO_CONNECTION_TITLE, SessionWait } from "./session-wait";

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
