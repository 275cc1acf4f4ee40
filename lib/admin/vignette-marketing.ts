import type { VignetteMarketingBody, VignetteMarketingConfig } from "@/lib/api/vignette-admin";

/** The marketing tab's fields: the stored settings plus the typed (write-only) tokens. */
export type MarketingForm = VignetteMarketingBody;

export function marketingForm(config: VignetteMarketingConfig): MarketingForm {
  return {
    fb_enabled: config.fb_enabled,
    fb_pixel_id: config.fb_pixel_id ?? "",
    fb_test_event_code: config.fb_test_event_code ?? "",
    fb_capi_token: "",
    tiktok_enabled: config.tiktok_enabled,
    tiktok_pixel_id: config.tiktok_pixel_id ?? "",
    tiktok_test_event_code: config.tiktok_test_event_code ?? "",
    tiktok_capi_token: "",
    // The reminders count as on until they were switched off.
    start_reminder_enabled: config.start_reminder_enabled ?? true,
    start_reminder_email: config.start_reminder_email ?? true,
    start_reminder_sms: config.start_reminder_sms ?? true,
    preexpiry_sms_enabled: config.preexpiry_sms_enabled ?? true,
  };
}

/** The save's twelve fields; an untyped token goes empty, which keeps the stored one. */
export function marketingBody(form: MarketingForm): VignetteMarketingBody {
  return {
    fb_enabled: form.fb_enabled,
    fb_pixel_id: form.fb_pixel_id.trim(),
    fb_test_event_code: form.fb_test_event_code.trim(),
    fb_capi_token: form.fb_capi_token.trim(),
    tiktok_enabled: form.tiktok_enabled,
    tiktok_pixel_id: form.tiktok_pixel_id.trim(),
    tiktok_test_event_code: form.tiktok_test_event_code.trim(),
    tiktok_capi_token: form.tiktok_capi_token.trim(),
    start_reminder_enabled: form.start_reminder_enabled,
    start_reminder_email: form.start_reminder_email,
    start_reminder_sms: form.start_reminder_sms,
    preexpiry_sms_enabled: form.preexpiry_sms_enabled,
  };
}
