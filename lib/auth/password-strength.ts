export const MIN_PASSWORD_LENGTH = 12;

export type PasswordCheck = { label: string; passed: boolean };

export type PasswordStrengthLevel = 1 | 2 | 3;

export type PasswordStrength = {
  level: PasswordStrengthLevel;
  label: "Slabă" | "Medie" | "Puternică";
  checks: PasswordCheck[];
};

const LEVEL_LABELS = { 1: "Slabă", 2: "Medie", 3: "Puternică" } as const;

export function passwordChecks(password: string): PasswordCheck[] {
  return [
    { label: "Cel puțin 12 caractere", passed: [...password].length >= MIN_PASSWORD_LENGTH },
    { label: "O literă mică (a-z)", passed: /[a-z]/.test(password) },
    { label: "O literă mare (A-Z)", passed: /[A-Z]/.test(password) },
    { label: "O cifră (0-9)", passed: /[0-9]/.test(password) },
    { label: "Un simbol (!?@#…)", passed: /[^A-Za-z0-9]/.test(password) },
  ];
}

/** Under 12 characters a password is weak whatever it holds; the length counts as one of the checks. */
export function passwordStrength(password: string): PasswordStrength {
  const checks = passwordChecks(password);
  const longEnough = checks[0].passed;
  const passed = checks.filter((c) => c.passed).length;
  const level: PasswordStrengthLevel = longEnough && passed === checks.length ? 3 : longEnough && passed >= 3 ? 2 : 1;
  return { level, label: LEVEL_LABELS[level], checks };
}
