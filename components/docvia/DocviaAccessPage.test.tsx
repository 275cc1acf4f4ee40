import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, startTestService } from "@/lib/api/testing";
import { DocviaAccessPage } from "./DocviaAccessPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", async () => (await import("@/components/auth/test-support")).sonnerMock());

const service = startTestService();
const TOKEN = "tok-abcdefgh-123456";
const KEY = "docvia_s_tok-abcdefgh";

const meta = { company_name: "Demo Construct SRL", label: "", allowed_categories: [], protection: { password: true, otp_channels: [], masked_email: "", masked_phone: "" } };
const docs = { date_from: "2026-11-01", date_to: "2026-11-30", categories: { casa: { label: "Casă", count: 0, truncated: false, items: [], tables: [] } } };

beforeEach(async () => {
  resetPageMocks();
  await resetWorld();
  window.sessionStorage.clear();
  window.history.pushState({}, "", `/conta/${TOKEN}/`);
});
afterEach(() => window.history.pushState({}, "", "/"));

describe("the accountant page", () => {
  it("unlocks with the password, keeps the session for the tab, and asks again after a 401", async () => {
    let sessionValid = true;
    const asked: Array<string | null> = [];
    service.use(
      http.get(`${BROWSER_API}/docvia/${TOKEN}`, () => HttpResponse.json(meta)),
      http.post(`${BROWSER_API}/docvia/${TOKEN}/verify`, async ({ request }) => {
        const body = (await request.json()) as { password: string };
        return body.password === "Secret-1" ? HttpResponse.json({ session: "sess-1" }) : HttpResponse.json({ detail: "Parolă incorectă." }, { status: 400 });
      }),
      http.get(`${BROWSER_API}/docvia/${TOKEN}/documents`, ({ request }) => {
        const s = new URL(request.url).searchParams.get("s");
        asked.push(s);
        return sessionValid && s === "sess-1" ? HttpResponse.json(docs) : HttpResponse.json({ detail: "Sesiunea a expirat." }, { status: 401 });
      }),
    );
    const user = userEvent.setup();
    const first = renderPage(<DocviaAccessPage />);
    await screen.findByText("Documente contabile — Demo Construct SRL");
    const unlock = screen.getByRole("button", { name: "Deblochează documentele" });
    expect(unlock).toBeEnabled();
    await user.type(screen.getByLabelText("Parolă"), "wrong");
    await user.click(unlock);
    await screen.findByText("Parolă incorectă.");
    await user.clear(screen.getByLabelText("Parolă"));
    await user.type(screen.getByLabelText("Parolă"), "Secret-1");
    await user.click(unlock);
    await screen.findByText(/^Documente contabile — alege perioada/);
    expect(window.sessionStorage.getItem(KEY)).toBe("sess-1");
    first.unmount();

    // A reload of the tab takes the stored session up; once the service drops it, the form returns.
    sessionValid = false;
    renderPage(<DocviaAccessPage />);
    await screen.findByText("Documente contabile — Demo Construct SRL");
    expect(asked.at(-1)).toBe("sess-1");
    await waitFor(() => expect(window.sessionStorage.getItem(KEY)).toBeNull());
    expect(screen.getByRole("button", { name: "Deblochează documentele" })).toBeInTheDocument();
  });

  it("looks the link up once per page load, also when the page is mounted again in a new query cache", async () => {
    const token = "tok-once-0000-1111";
    window.history.pushState({}, "", `/conta/${token}/`);
    let looks = 0;
    service.use(http.get(`${BROWSER_API}/docvia/${token}`, () => (looks++, HttpResponse.json({ detail: "Link inexistent." }, { status: 404 }))));
    const first = renderPage(<DocviaAccessPage />);
    await screen.findByText("Link indisponibil");
    first.unmount();
    // The restored session of a signed-in visitor mounts the company's cache, and the page, afresh.
    renderPage(<DocviaAccessPage />);
    await screen.findByText("Link indisponibil");
    expect(looks).toBe(1);
  });

  it.each([["%2E"], ["%2E%2E"], [""]])("a token %j shows the unavailable text without a request", async (segment) => {
    window.history.pushState({}, "", `/conta/${segment}`);
    renderPage(<DocviaAccessPage />);
    await screen.findByText("Link indisponibil");
  });
});
