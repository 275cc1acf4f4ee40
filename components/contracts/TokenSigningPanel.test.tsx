import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, toasts } from "@/components/auth/test-support";
import { enterDesktop, leaveDesktop, resetWorld } from "@/lib/api/testing";
import { tokenOptionLabel, type Pkcs11TokenEntry } from "@/lib/contracts/token-signing";
import { TokenSigningPanel } from "./TokenSigningPanel";

vi.mock("sonner", async () => (await import("@/components/auth/test-support")).sonnerMock());

const token = (over: Partial<Pkcs11TokenEntry> = {}): Pkcs11TokenEntry => ({
  module_path: "/usr/lib/softhsm/libsofthsm2.so",
  slot_id: 1,
  token_label: "eToken",
  cert_b64: "Q0VSVA==",
  cert_label: "Ana Popescu",
  ...over,
});

beforeEach(async () => {
  await resetWorld();
  Object.values(toasts).forEach((fn) => fn.mockReset());
});
afterEach(() => leaveDesktop());

describe("the token picker's option labels", () => {
  it.each([
    [token(), 0, "eToken"],
    [token({ token_label: "" }), 0, "Ana Popescu"],
    [token({ token_label: "", cert_label: "" }), 2, "Token 3"],
    [token({ cert_b64: "" }), 0, "eToken (fără certificat citibil)"],
  ])("%#", (entry, index, label) => expect(tokenOptionLabel(entry, index)).toBe(label));
});

describe("TokenSigningPanel", () => {
  it("with no token found says so and opens the module path editor", async () => {
    const shell = enterDesktop();
    shell.answer("pkcs11_discover", []);
    renderPage(<TokenSigningPanel sign={vi.fn()} />);
    expect(await screen.findByText(/Niciun token detectat/)).toBeInTheDocument();
    expect(screen.getByPlaceholderText("/cale/către/modul-pkcs11")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Ascunde" })).toBeInTheDocument();
  });

  it("saves a typed module path and discovers again with it first", async () => {
    const shell = enterDesktop();
    shell.answer("pkcs11_discover", []);
    renderPage(<TokenSigningPanel sign={vi.fn()} />);
    const field = await screen.findByPlaceholderText("/cale/către/modul-pkcs11");
    await userEvent.type(field, "  /opt/hsm.so ");
    await userEvent.click(screen.getByRole("button", { name: "Salvează" }));
    expect(toasts.success).toHaveBeenCalledWith("Calea modulului a fost salvată.");
    await waitFor(() => expect(shell.calls.filter((c) => c.command === "pkcs11_discover")).toHaveLength(2));
    expect((shell.calls.at(-1)!.args.modulePaths as string[])[0]).toBe("/opt/hsm.so");
  });

  it("asks for the PIN, keeps it on a refused signature and clears it on success", async () => {
    const shell = enterDesktop();
    shell.answer("pkcs11_discover", [token()]);
    const sign = vi
      .fn()
      .mockRejectedValueOnce("PIN incorect sau login eşuat: CKR_PIN_INCORRECT")
      .mockResolvedValueOnce({ ok: true });
    const onSigned = vi.fn();
    renderPage(<TokenSigningPanel sign={sign} onSigned={onSigned} />);
    const button = await screen.findByRole("button", { name: "Semnează cu tokenul" });
    await userEvent.click(button);
    expect(toasts.error).toHaveBeenCalledWith("Introdu PIN-ul tokenului.");
    expect(sign).not.toHaveBeenCalled();

    const pin = screen.getByLabelText("PIN token");
    await userEvent.type(pin, "1111{Enter}");
    await waitFor(() => expect(toasts.error).toHaveBeenLastCalledWith("PIN incorect sau login eşuat: CKR_PIN_INCORRECT"));
    expect(pin).toHaveValue("1111");
    expect(onSigned).not.toHaveBeenCalled();

    await userEvent.click(button);
    await waitFor(() => expect(onSigned).toHaveBeenCalledTimes(1));
    expect(sign).toHaveBeenLastCalledWith(token(), "1111");
    expect(toasts.success).toHaveBeenCalledWith("Contract semnat cu certificatul digital.");
    expect(pin).toHaveValue("");
  });

  it("starts one signing however often Enter and the button are pressed while it runs", async () => {
    const shell = enterDesktop();
    shell.answer("pkcs11_discover", [token()]);
    let finish: (v: unknown) => void = () => undefined;
    const sign = vi.fn(() => new Promise((resolve) => (finish = resolve)));
    renderPage(<TokenSigningPanel sign={sign} />);
    const pin = await screen.findByLabelText("PIN token");
    await userEvent.type(pin, "1234{Enter}{Enter}{Enter}");
    await userEvent.click(screen.getByRole("button", { name: "Semnez…" }));
    expect(sign).toHaveBeenCalledTimes(1);
    finish({ ok: true });
    await waitFor(() => expect(screen.getByRole("button", { name: "Semnează cu tokenul" })).toBeEnabled());
    expect(sign).toHaveBeenCalledTimes(1);
  });

  it("shows the shell's text when discovery fails", async () => {
    const shell = enterDesktop();
    shell.answer("pkcs11_discover", () => Promise.reject("Nu am putut încărca modulul PKCS#11 (/x.so): not found"));
    renderPage(<TokenSigningPanel sign={vi.fn()} />);
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Nu am putut încărca modulul PKCS#11 (/x.so): not found"));
  });
});
