import type { Page } from "playwright-core";

/**
 * A stand-in for the card provider's browser script, served through the driver's request
 * routing so that nothing leaves the machine: it draws one field, reports ready and confirms
 * every payment as succeeded, with the intent id taken from the client secret.
 */
const FAKE_PROVIDER = `
(function () {
  function element(type) {
    var handlers = {};
    var node = null;
    return {
      mount: function (target) {
        node = typeof target === "string" ? document.querySelector(target) : target;
        node.innerHTML = '<div data-testid="fake-card-field">Card de test 4242 4242 4242 4242</div>';
        setTimeout(function () {
          (handlers.ready || []).forEach(function (h) { h({ elementType: type }); });
        }, 0);
      },
      on: function (name, handler) { (handlers[name] = handlers[name] || []).push(handler); return this; },
      off: function (name, handler) { handlers[name] = (handlers[name] || []).filter(function (h) { return h !== handler; }); return this; },
      update: function () {},
      destroy: function () { if (node) node.innerHTML = ""; },
      unmount: function () {},
    };
  }
  function Stripe(key, options) {
    var state = { key: key, account: options && options.stripeAccount, clientSecret: "", confirmed: 0 };
    window.__fakeCardProvider = state;
    return {
      elements: function (opts) {
        state.clientSecret = (opts && opts.clientSecret) || "";
        return {
          create: function (type) { return element(type); },
          update: function () {},
          getElement: function () { return null; },
          fetchUpdates: function () { return Promise.resolve({}); },
        };
      },
      createToken: function () {},
      createPaymentMethod: function () {},
      confirmCardPayment: function () {},
      _registerWrapper: function () {},
      registerAppInfo: function () {},
      confirmPayment: function () {
        state.confirmed += 1;
        return Promise.resolve({ paymentIntent: { id: state.clientSecret.split("_secret_")[0], status: "succeeded" } });
      },
      confirmSetup: function () { return Promise.resolve({ setupIntent: { id: "seti_fake", status: "succeeded" } }); },
    };
  }
  Stripe.version = "endive";
  window.Stripe = Stripe;
})();
`;

export async function routeFakeCardProvider(page: Page): Promise<void> {
  // Nothing of the provider's is reached; its script is answered by the fake (the route
  // registered last is asked first).
  await page.route(/^https:\/\/([a-z0-9-]+\.)*stripe\.(com|network)\//, (route) => route.abort());
  await page.route("https://js.stripe.com/**", (route) =>
    route.fulfill({ status: 200, contentType: "application/javascript", body: FAKE_PROVIDER }),
  );
}
