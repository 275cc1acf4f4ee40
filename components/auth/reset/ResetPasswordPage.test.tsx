import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, resetWorld, startTestService } from "@/lib/api/testing";
import { location, navigationMock, renderPage, resetPageMocks, sonnerMock, toasts } from "../test-support";
import { ResetPasswordPage } from "./ResetPasswordPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
});

describe("password reset", () => {
  it("answers the same text after an e-mail request, whatever the address", async () => {
    const asked: unknown[] = [];
    service.use(
      http.post(`${BROWSER_API}/auth/password-reset/request`, async ({ request }) => {
        asked.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    renderPage(<ResetPasswordPage />);
    expect(screen.getByText("Recuperare cont")).toBeInTheDocument();
    const u = userEvent.setup();
    await u.type(screen.getByLabelText("Email"), "nu-exista");
    await u.click(screen.getByRole("button", { name: "Trimite link" }));
    expect(await screen.findByText("Adresă de email invalidă")).toBeInTheDocument();
    await u.type(screen.getByLabelText("Email"), "@firma.ro");
    await u.click(screen.getByRole("button", { name: "Trimite link" }));
    expect(
      await screen.findByText("Dacă există un cont cu acel email, vei primi instrucțiuni de resetare în câteva minute."),
    ).toBeInTheDocument();
    expect(asked).toEqual([{ email: "nu-exista@firma.ro" }]);
  });

  it("sets the new password from the e-mailed link, and shows why a link was refused", async () => {
    location.search = "?token=tok-9";
    const confirms: unknown[] = [];
    service.use(
      http.post(`${BROWSER_API}/auth/password-reset/confirm`, async ({ request }) => {
        confirms.push(await request.json());
        return confirms.length === 1 ? HttpResponse.json({ detail: "Cod expirat." }, { status: 400 }) : HttpResponse.json({});
      }),
    );
    renderPage(<ResetPasswordPage />);
    expect(screen.getByText("Setează parolă nouă")).toBeInTheDocument();
    const u = userEvent.setup();
    await u.type(screen.getByLabelText("Parola nouă"), "scurtă");
    await u.click(screen.getByRole("button", { name: "Resetează parola" }));
    expect(await screen.findByText("Parola trebuie să aibă cel puțin 12 caractere")).toBeInTheDocument();

    await u.clear(screen.getByLabelText("Parola nouă"));
    await u.type(screen.getByLabelText("Parola nouă"), "parola-noua-2027");
    await u.type(screen.getByLabelText("Confirmă parola nouă"), "parola-noua-2027");
    await u.click(screen.getByRole("button", { name: "Resetează parola" }));
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Cod expirat."));
    await u.click(screen.getByRole("button", { name: "Resetează parola" }));
    expect(await screen.findByText("Parolă resetată")).toBeInTheDocument();
    expect(screen.getByText("Te poți autentifica acum cu noua parolă.")).toBeInTheDocument();
    expect(toasts.success).toHaveBeenCalledWith("Parolă resetată. Te poți autentifica acum.");
    expect(confirms.at(-1)).toEqual({ token: "tok-9", new_password: "parola-noua-2027" });
  });

  it("resets by SMS code and goes back to the number with Retrimite codul", async () => {
    const confirms: unknown[] = [];
    service.use(
      http.post(`${BROWSER_API}/auth/password-reset/request-sms`, () => HttpResponse.json({})),
      http.post(`${BROWSER_API}/auth/password-reset/confirm-sms`, async ({ request }) => {
        confirms.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    renderPage(<ResetPasswordPage />);
    const u = userEvent.setup();
    await u.click(screen.getByRole("tab", { name: "SMS" }));
    const send = screen.getByRole("button", { name: "Trimite cod SMS" });
    expect(send).toBeDisabled();
    await u.type(await screen.findByPlaceholderText("Număr de telefon"), "722000111");
    await u.click(send);
    expect(await screen.findByText("Am trimis un cod la +40722000111. Introdu-l mai jos împreună cu noua parolă.")).toBeInTheDocument();
    expect(toasts.success).toHaveBeenCalledWith("Dacă numărul e verificat, vei primi un cod prin SMS.");

    await u.type(screen.getByLabelText("Cod SMS"), "12");
    await u.click(screen.getByRole("button", { name: "Resetează parola" }));
    expect(await screen.findByText("Cod invalid")).toBeInTheDocument();

    await u.click(screen.getByRole("button", { name: "Retrimite codul" }));
    expect(screen.getByRole("button", { name: "Trimite cod SMS" })).toBeEnabled();
    await u.click(screen.getByRole("button", { name: "Trimite cod SMS" }));
    await u.type(await screen.findByLabelText("Cod SMS"), "123456");
    await u.type(screen.getByLabelText("Parola nouă"), "parola-noua-2027");
    await u.type(screen.getByLabelText("Confirmă parola nouă"), "parola-noua-2027");
    await u.click(screen.getByRole("button", { name: "Resetează parola" }));
    expect(await screen.findByText("Parolă resetată")).toBeInTheDocument();
    expect(confirms).toEqual([{ phone: "+40722000111", code: "123456", new_password: "parola-noua-2027" }]);
  });
});
