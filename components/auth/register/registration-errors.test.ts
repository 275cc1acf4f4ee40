import { describe, expect, it } from "vitest";
import { ApiError } from "@/lib/api/api-error";
import { registrationFailure } from "./registration-errors";

describe("failed registration", () => {
  it.each([
    [new ApiError(409, "email_taken", "Email folosit"), { kind: "field", step: 2, field: "email", message: "Există deja un cont cu acest email." }],
    [new ApiError(409, "cui_taken", "CUI folosit"), { kind: "field", step: 1, field: "company_cui", message: "Există deja o firmă cu acest CUI." }],
    [new ApiError(400, "validation_error", "Adresă de email invalidă"), { kind: "toast", message: "Adresă de email invalidă" }],
    [new ApiError(500, null, null), { kind: "toast", message: "HTTP 500" }],
    [new TypeError("Failed to fetch"), { kind: "toast", message: "Eroare la înregistrare. Încearcă din nou." }],
    ["boom", { kind: "toast", message: "Eroare la înregistrare. Încearcă din nou." }],
  ])("maps %s", (error, expected) => {
    expect(registrationFailure(error)).toEqual(expected);
  });
});
