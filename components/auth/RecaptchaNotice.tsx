/** The notice the captcha provider asks for where its badge is hidden. */
export function RecaptchaNotice() {
  return (
    <p className="mt-4 text-center text-xs text-slate-400">
      Protejat de reCAPTCHA · se aplică{" "}
      <a href="https://policies.google.com/privacy" target="_blank" rel="noopener noreferrer" className="underline">
        Confidențialitatea
      </a>{" "}
      și{" "}
      <a href="https://policies.google.com/terms" target="_blank" rel="noopener noreferrer" className="underline">
        Termenii
      </a>{" "}
      Google.
    </p>
  );
}
