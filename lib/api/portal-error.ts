// Apart from the portal's client, so that telling its failures apart does not bring the client along.
export class PortalApiError extends Error {
  readonly status: number;
  readonly detail: string;
  /** False when `detail` is only "HTTP n": the answer carried no message of its own. */
  readonly hasOwnDetail: boolean;
  constructor(status: number, detail: string, hasOwnDetail = true) {
    super(detail);
    this.name = "PortalApiError";
    this.status = status;
    this.detail = detail;
    this.hasOwnDetail = hasOwnDetail && Boolean(detail);
  }
}
