import { DownloadAppPage } from "@/components/download/DownloadAppPage";

export default function Page() {
  return <DownloadAppPage />;
}
