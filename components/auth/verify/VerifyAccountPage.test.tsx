import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, resetWorld, startTestService } from "@/lib/api/testing";
import { location, navigationMock, renderPage, resetPageMocks, sonnerMock, toasts } from "../test-support";
import { VerifyAccountPage } from "./VerifyAccountPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks("?email=ion%40firma.ro");
});

describe("account confirmation", () => {
  it("confirms the account with the SMS code after a wrong one", async () => {
    const confirms: unknown[] = [];
    service.use(
      http.post(`${BROWSER_API}/auth/verify-account/send-sms`, () => HttpResponse.json({})),
      http.post(`${BROWSER_API}/auth/verify-account/confirm-sms`, async ({ request }) => {
        const body = (await request.json()) as { code: string };
        confirms.push(body);
        return body.code === "123456" ? HttpResponse.json({}) : HttpResponse.json({ detail: "Cod expirat." }, { status: 400 });
      }),
    );
    renderPage(<VerifyAccountPage />);
    expect(screen.getByText("Ți-am trimis un email de confirmare la ion@firma.ro. Deschide-l și apasă pe link.")).toBeInTheDocument();
    const u = userEvent.setup();
    await u.click(screen.getByRole("button", { name: "Confirmă prin SMS" }));
    expect(await screen.findByText("Introdu codul primit prin SMS pentru a confirma contul.")).toBeInTheDocument();
    expect(toasts.success).toHaveBeenCalledWith("Dacă ai un telefon asociat, vei primi un cod prin SMS.");

    const confirm = screen.getByRole("button", { name: "Confirmă codul" });
    await u.type(screen.getByLabelText("Cod SMS"), "123");
    expect(confirm).toBeDisabled();
    await u.type(screen.getByLabelText("Cod SMS"), "4");
    await u.click(confirm);
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Cod expirat."));

    await u.clear(screen.getByLabelText("Cod SMS"));
    await u.type(screen.getByLabelText("Cod SMS"), "123456");
    await u.click(screen.getByRole("button", { name: "Confirmă codul" }));
    expect(await screen.findByText("Cont confirmat")).toBeInTheDocument();
    expect(screen.getByText("Contul tău e confirmat. Te poți autentifica.")).toBeInTheDocument();
    expect(screen.getByRole("link", { name: "Mergi la autentificare" })).toHaveAttribute("href", "/login");
    expect(toasts.success).toHaveBeenCalledWith("Cont confirmat prin SMS.");
    expect(confirms.at(-1)).toEqual({ email: "ion@firma.ro", code: "123456" });
  });

  it("leaves out the address when the page does not know it", () => {
    location.search = "";
    renderPage(<VerifyAccountPage />);
    expect(screen.getByText("Ți-am trimis un email de confirmare. Deschide-l și apasă pe link.")).toBeInTheDocument();
  });
});
