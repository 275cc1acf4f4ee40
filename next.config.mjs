/** Static export: every route becomes {route}/index.html and {route}/index.txt. */
const nextConfig = {
  output: "export",
  trailingSlash: true,
  images: { unoptimized: true },
  reactStrictMode: true,
  env: {
    // Origin of the ERP service: inside the desktop program every call goes there.
    NEXT_PUBLIC_SERVICE_ORIGIN: process.env.NEXT_PUBLIC_SERVICE_ORIGIN ?? "https://app.lom.ro",
  },
};

export default nextConfig;
